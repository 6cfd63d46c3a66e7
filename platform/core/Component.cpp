/*
 * Components form an ownership tree: the constructor enters a component in its owner's list, and
 * the destructor deletes what it owns before leaving that list. For resources, each component
 * keeps tables of property setters and event binders, looked up by name. BeginLoading comes before
 * the properties are set and EndLoading after them, so that Loaded sees the complete values.
 */
#include "Component.h"

#include <algorithm>

#include "Application.h"
#include "Exceptions.h"
#include "HandlerTable.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->Insert(this);
    DeclareProperty("Name", [this](const QJsonValue& v) { SetName(v.toString()); });
    DeclareProperty("Tag", [this](const QJsonValue& v) { SetTag(v.toInt()); });
}

TComponent::~TComponent() {
    destroying_ = true;
    Application().NotifyDestroyed(*this);
    // Owned components go in reverse order of creation, as each may refer to earlier ones.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Keeps the child's destructor from calling Remove on an owner that has already dropped
        // it.
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_) owner_->Remove(this);
}

void TComponent::SetName(const QString& name) {
    // Without this return, setting a component's present name again would find the component
    // itself below and raise the duplicate error.
    if (name == name_) return;
    // Forms are owned by the application; a closed form may still await release when its
    // successor of the same name is created, so names are unique only within other owners.
    const bool unique = owner_ && owner_ != &Application();
    if (unique && !name.isEmpty() && owner_->FindComponent(name))
        throw EInvalidOperation(
            QStringLiteral("Já existe um componente chamado \"%1\".").arg(name));
    name_ = name;
}

TComponent* TComponent::FindComponent(const QString& name) const {
    // Several components may be unnamed, and an empty name would otherwise match the first of
    // them.
    if (name.isEmpty()) return nullptr;
    for (TComponent* c : components_)
        if (c->name_ == name) return c;
    return nullptr;
}

void TComponent::Insert(TComponent* child) {
    components_.push_back(child);
}

void TComponent::Remove(TComponent* child) {
    if (destroying_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), child),
                      components_.end());
}

void TComponent::DeclareProperty(const QString& name, PropertySetter setter) {
    // A later declaration replaces an earlier one of the same name, so a derived constructor can
    // put its own setter in place of its base's.
    properties_[name] = std::move(setter);
}

void TComponent::SetPropertyFromResource(const QString& name, const QJsonValue& value) {
    auto it = properties_.find(name);
    if (it == properties_.end())
        throw EResourceError(
            QStringLiteral("%1 (%2) não tem a propriedade %3.").arg(name_, ClassName(), name));
    it->second(value);
}

void TComponent::BindEventFromResource(const QString& event, const QString& handler,
                                       const THandlerTable& handlers) {
    auto slot = events_.find(event);
    if (slot == events_.end())
        throw EResourceError(
            QStringLiteral("%1 (%2) não tem o evento %3.").arg(name_, ClassName(), event));
    const std::any* found = handlers.Find(handler);
    if (!found)
        throw EResourceError(
            QStringLiteral("Manipulador %1 não encontrado para %2.%3.").arg(handler, name_, event));
    try {
        // The binder made by DeclareEvent uses any_cast, which accepts only the slot's exact type.
        // A mismatch throws before the assignment, so the slot keeps its former handler.
        slot->second(*found);
    } catch (const std::bad_any_cast&) {
        throw EResourceError(QStringLiteral("Manipulador %1 tem a assinatura errada para %2.%3.")
                                 .arg(handler, name_, event));
    }
}

void TComponent::EndLoading() {
    // Cleared before Loaded runs, so that changes made there reach the view: NotifyChanged holds
    // back those of a control that is still loading.
    loading_ = false;
    Loaded();
}

void ThrowComponentNotFound(const TComponent& owner, const QString& name) {
    throw EInvalidOperation(
        QStringLiteral("Componente \"%1\" não encontrado em %2.").arg(name, owner.Name()));
}
