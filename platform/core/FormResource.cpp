/*
 * Builds a form from JSON resources in two stages. Reading finds the file under the registered
 * roots and, when it names a base, reads the base first and lays the derived properties, events
 * and nodes over it. Loading then creates the whole component tree from the merged result before
 * it applies any property or event. The list of roots is shared state, so changing it affects
 * later reads only, not forms already loaded. Unreadable JSON, a missing resource or an inherited
 * node without a base counterpart raises EResourceError.
 */
#include "FormResource.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "ClassRegistry.h"
#include "Control.h"
#include "Exceptions.h"
#include "Form.h"
#include "WinControl.h"

namespace {

// A function-local static is built on first use, so a root can be registered even during another
// file's static initialization.
QStringList& Roots() {
    static QStringList roots{QStringLiteral(":/forms")};
    return roots;
}

QJsonObject ReadJsonFile(const QString& name) {
    for (const QString& root : Roots()) {
        QFile file(root + "/" + name + ".form.json");
        // Only a file that cannot be opened moves the search to the next root. One that opens but
        // does not parse to an object throws below, so a broken override is not hidden by the
        // embedded copy.
        if (!file.open(QIODevice::ReadOnly)) continue;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw EResourceError(QStringLiteral("Recurso de formulário %1 inválido: %2")
                                     .arg(file.fileName(), error.errorString()));
        return doc.object();
    }
    throw EResourceError(QStringLiteral("Recurso de formulário %1 não encontrado.").arg(name));
}

// The merge is shallow: {A:1, B:2} overlaid with {B:3} gives {A:1, B:3}, but a value that is
// itself an object or array is replaced whole.
QJsonObject MergeObjects(QJsonObject base, const QJsonObject& over) {
    for (auto it = over.begin(); it != over.end(); ++it) base[it.key()] = it.value();
    return base;
}

bool MergeIntoNamed(QJsonArray& nodes, const QJsonObject& over);

// Applies a derived node list to a base node list: inherited nodes are merged where they are found
// in the base tree, new nodes are appended here.
void MergeNodes(QJsonArray& nodes, const QJsonArray& overs) {
    for (const QJsonValue& v : overs) {
        const QJsonObject over = v.toObject();
        if (!over["inherited"].toBool()) {
            nodes.append(over);
            continue;
        }
        if (!MergeIntoNamed(nodes, over))
            throw EResourceError(
                QStringLiteral("Componente herdado %1 não existe no formulário base.")
                    .arg(over["name"].toString()));
    }
}

// Searches depth first and stops at the first node with the wanted name. Only properties, events
// and children are taken from the override; its class is ignored. It recurses with MergeNodes, so
// inherited nodes nested in an override are sought only inside the node that was matched.
bool MergeIntoNamed(QJsonArray& nodes, const QJsonObject& over) {
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        QJsonObject node = nodes[i].toObject();
        QJsonArray children = node["components"].toArray();
        if (node["name"] == over["name"]) {
            node["properties"] =
                MergeObjects(node["properties"].toObject(), over["properties"].toObject());
            node["events"] = MergeObjects(node["events"].toObject(), over["events"].toObject());
            MergeNodes(children, over["components"].toArray());
        } else if (!MergeIntoNamed(children, over)) {
            continue;
        }
        // QJsonArray and QJsonObject hand out copies, so each level on the path to the match must
        // write its changed child back; without these two assignments the merge would be lost.
        node["components"] = children;
        nodes[i] = node;
        return true;
    }
    return false;
}

// Pairs a created component with its merged node, so that the apply pass need not look it up by
// name.
struct Built {
    TComponent* component;
    QJsonObject node;
};

void CreateNodes(TForm& form, TWinControl* parent, const QJsonArray& nodes,
                 std::vector<Built>& out) {
    for (const QJsonValue& v : nodes) {
        const QJsonObject node = v.toObject();
        TComponent* c = CreateComponentOfClass(node["class"].toString(), &form);
        // Loading begins before the component is named or parented, and ends only in
        // LoadFormResource, once the whole form has its properties.
        c->BeginLoading();
        c->SetName(node["name"].toString());
        out.push_back({c, node});
        auto* control = dynamic_cast<TControl*>(c);
        if (control) control->SetParent(parent);
        auto* container = dynamic_cast<TWinControl*>(c);
        const QJsonArray children = node["components"].toArray();
        // A component that is not a TWinControl leaves container null, which is harmless only
        // while it has no children, since the recursion would otherwise parent them to nothing.
        if (!children.isEmpty() && !container)
            throw EResourceError(QStringLiteral("%1 não pode conter outros controles.")
                                     .arg(node["name"].toString()));
        CreateNodes(form, container, children, out);
    }
}

// Properties go in before events. QJsonObject iterates in key order, so the order in which a file
// writes its properties has no effect.
void Apply(TComponent& c, const QJsonObject& node, const THandlerTable& handlers) {
    const QJsonObject properties = node["properties"].toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it)
        c.SetPropertyFromResource(it.key(), it.value());
    const QJsonObject events = node["events"].toObject();
    for (auto it = events.begin(); it != events.end(); ++it)
        c.BindEventFromResource(it.key(), it.value().toString(), handlers);
}

}  // namespace

void AddFormResourceRoot(const QString& root) {
    // The newest root is searched first. Adding one already present leaves it at its old position.
    if (!Roots().contains(root)) Roots().prepend(root);
}

void RemoveFormResourceRoot(const QString& root) {
    Roots().removeAll(root);
}

QStringList FormResourceRoots() {
    return Roots();
}

QJsonObject ReadFormResource(const QString& name) {
    QJsonObject derived = ReadJsonFile(name);
    const QString baseName = derived["inherits"].toString();
    if (baseName.isEmpty()) return derived;
    // Recursion resolves the deepest base first, so with C inheriting B and B inheriting A, B is
    // laid over A and then C over that result.
    QJsonObject merged = ReadFormResource(baseName);
    merged["class"] = derived["class"];
    merged["properties"] =
        MergeObjects(merged["properties"].toObject(), derived["properties"].toObject());
    merged["events"] = MergeObjects(merged["events"].toObject(), derived["events"].toObject());
    QJsonArray nodes = merged["components"].toArray();
    MergeNodes(nodes, derived["components"].toArray());
    merged["components"] = nodes;
    return merged;
}

void LoadFormResource(TForm& form, const QString& name) {
    const QJsonObject resource = ReadFormResource(name);
    std::vector<Built> built;
    form.BeginLoading();
    CreateNodes(form, &form, resource["components"].toArray(), built);
    // The form receives its own values before its components do. Components follow in creation
    // order, parents ahead of their children, and the form is the last to leave the loading state.
    Apply(form, resource, form.Handlers());
    for (const Built& b : built) Apply(*b.component, b.node, form.Handlers());
    for (const Built& b : built) b.component->EndLoading();
    form.EndLoading();
}
