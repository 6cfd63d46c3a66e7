// The localized resource module: a copy of the package beside the modules of a case, loaded by
// the probe under the locale pt_BR. The module named for the full locale wins over the one named
// for the language; a form the module does not hold comes from the package itself; unloading the
// package takes the module's forms away again.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>

inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << '"' << text.toStdString() << '"';
}

namespace {

const QString kEmbeddedRoot = ":/forms";
const QString kLocalizedRoot = ":/kov-loc/Pkg_KOV13000/forms";
const QString kScreen = "Cli_KOV13000: Calendário de Dias não Úteis por Operador";
const QString kDialogs = "Cli_KOV13010: Descrição\nCli_KOV13002: Cadastramento Automático";

struct TLocaleCase {
    const char* name;
    // Locales of the modules placed beside the package; "pt_BR" gets the pt_BR module, any other
    // name the pt one.
    QStringList modules;
    QString expected;  // the probe's report
};

QString Report(const QString& roots, const QString& screen) {
    return "roots: " + roots + "\n" + screen + "\n" + kDialogs +
           "\nunloaded: yes\nroots: " + kEmbeddedRoot + "\n";
}

QString Probe(const QStringList& modules) {
    QTemporaryDir dir;
    EXPECT_TRUE(QFile::copy(KOV_PACKAGE_FILE, dir.filePath("Pkg_KOV13000.so")));
    for (const QString& locale : modules) {
        const QString source = locale == "pt_BR" ? KOV_LOC_RCC_PT_BR : KOV_LOC_RCC_PT;
        EXPECT_TRUE(QFile::copy(source, dir.filePath("Pkg_KOV13000." + locale + ".rcc")));
    }
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "pt_BR.UTF-8");
    env.insert("LANG", "pt_BR.UTF-8");
    env.remove("LANGUAGE");
    probe.setProcessEnvironment(env);
    probe.start(KOV_PACKAGE_PROBE, {dir.filePath("Pkg_KOV13000.so")});
    EXPECT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromUtf8(probe.readAllStandardOutput());
}

TEST(LocalizedModuleTest, TheFormsComeFromTheModuleOfTheLocaleWhenThereIsOne) {
    const TLocaleCase cases[] = {
        {"no module", {}, Report(kEmbeddedRoot, kScreen)},
        {"language only",
         {"pt"},
         Report(kLocalizedRoot + " " + kEmbeddedRoot,
                "Cli_KOV13000: Dias não úteis por operador (pt)")},
        {"full locale and language",
         {"pt", "pt_BR"},
         Report(kLocalizedRoot + " " + kEmbeddedRoot,
                "Cli_KOV13000: Dias não úteis por operador (pt_BR)")},
        {"another locale only", {"en"}, Report(kEmbeddedRoot, kScreen)},
    };
    for (const TLocaleCase& c : cases) EXPECT_EQ(Probe(c.modules), c.expected) << c.name;
}

}  // namespace

namespace {

QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Sets a property of the named component, wherever it stands in the tree; false when absent.
bool SetProperty(QJsonObject& node, const QString& name, const QString& key, const QJsonValue& v) {
    if (node.value("name").toString() == name) {
        QJsonObject properties = node.value("properties").toObject();
        properties[key] = v;
        node["properties"] = properties;
        return true;
    }
    QJsonArray children = node.value("components").toArray();
    for (qsizetype i = 0; i < children.size(); ++i) {
        QJsonObject child = children[i].toObject();
        if (SetProperty(child, name, key, v)) {
            children[i] = child;
            node["components"] = children;
            return true;
        }
    }
    return false;
}

// The example module is the screen's form with the year field's top and its message widened
// alike, and nothing else changed.
TEST(WiderYearsExampleTest, ChangesOnlyTheYearFieldsTopAndItsMessage) {
    ASSERT_TRUE(QResource::registerResource(KOV_EXAMPLE_WIDER_YEARS_RCC, "/kov-example"));
    QJsonObject example = ReadJson(":/kov-example/forms/Cli_KOV13000.form.json");
    const QJsonObject form = ReadJson(KOV_SCREEN_FORM);
    QResource::unregisterResource(KOV_EXAMPLE_WIDER_YEARS_RCC, "/kov-example");
    const QString widened = QJsonDocument(example).toJson();
    EXPECT_TRUE(widened.contains("\"MaxValue\": 2035"));
    EXPECT_TRUE(widened.contains("Ano_Inv|Ano deve estar entre 1990 e 2035."));

    ASSERT_TRUE(SetProperty(example, "spcAno", "MaxValue", 2020));
    const QString restored =
        QString::fromUtf8(QJsonDocument(example).toJson())
            .replace("Ano deve estar entre 1990 e 2035.", "Ano deve estar entre 1990 e 2020.");
    EXPECT_TRUE(restored == QString::fromUtf8(QJsonDocument(form).toJson()));
}

}  // namespace
