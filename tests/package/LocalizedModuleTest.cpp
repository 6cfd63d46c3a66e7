// The localized resource module: a copy of the package beside the modules of a case, loaded by
// the probe under the case's locale. The module named for the full locale wins over the one named
// for the language, and a locale without a module of its own takes the one of the package's own
// language; a form the module does not hold comes from the package itself; unloading the package
// takes the module's forms away again. The module shipped beside the package is the package's
// forms with the year field widened to 2099.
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
    // The locale the probe runs in.
    const char* locale;
    // Locales of the modules placed beside the package; "pt_BR" gets the pt_BR module, any other
    // name the pt one.
    QStringList modules;
    QString expected;  // the probe's report
};

QString Report(const QString& roots, const QString& screen) {
    return "roots: " + roots + "\n" + screen + "\n" + kDialogs +
           "\nunloaded: yes\nroots: " + kEmbeddedRoot + "\n";
}

QString Probe(const QString& locale, const QStringList& modules) {
    QTemporaryDir dir;
    EXPECT_TRUE(QFile::copy(KOV_PACKAGE_FILE, dir.filePath("Pkg_KOV13000.so")));
    for (const QString& locale : modules) {
        const QString source = locale == "pt_BR" ? KOV_LOC_RCC_PT_BR : KOV_LOC_RCC_PT;
        EXPECT_TRUE(QFile::copy(source, dir.filePath("Pkg_KOV13000." + locale + ".rcc")));
    }
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.remove("LANGUAGE");
    probe.setProcessEnvironment(env);
    probe.start(KOV_PACKAGE_PROBE, {dir.filePath("Pkg_KOV13000.so")});
    EXPECT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromUtf8(probe.readAllStandardOutput());
}

TEST(LocalizedModuleTest, TheFormsComeFromTheModuleOfTheLocaleWhenThereIsOne) {
    const QString fromPt = Report(kLocalizedRoot + " " + kEmbeddedRoot,
                                  "Cli_KOV13000: Dias não úteis por operador (pt)");
    const QString fromPtBr = Report(kLocalizedRoot + " " + kEmbeddedRoot,
                                    "Cli_KOV13000: Dias não úteis por operador (pt_BR)");
    const TLocaleCase cases[] = {
        {"no module", "pt_BR.UTF-8", {}, Report(kEmbeddedRoot, kScreen)},
        {"language only", "pt_BR.UTF-8", {"pt"}, fromPt},
        {"full locale and language", "pt_BR.UTF-8", {"pt", "pt_BR"}, fromPtBr},
        {"another locale's module only", "pt_BR.UTF-8", {"en"}, Report(kEmbeddedRoot, kScreen)},
        {"the C locale takes the package's language", "C.UTF-8", {"pt_BR"}, fromPtBr},
        {"English takes the package's language", "en_US.UTF-8", {"pt_BR"}, fromPtBr},
        {"a module of the locale wins", "en_US.UTF-8", {"pt_BR", "en"}, fromPt},
    };
    for (const TLocaleCase& c : cases) EXPECT_EQ(Probe(c.locale, c.modules), c.expected) << c.name;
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

// The shipped module holds the package's three forms: the screen's with the year field's top and
// its message widened alike to 2099 and nothing else changed, the dialogs' as they are.
TEST(ShippedModuleTest, WidensOnlyTheYearFieldsTopAndItsMessage) {
    ASSERT_TRUE(QResource::registerResource(KOV_SHIPPED_RCC, "/kov-shipped"));
    QJsonObject screen = ReadJson(":/kov-shipped/forms/Cli_KOV13000.form.json");
    const QJsonObject description = ReadJson(":/kov-shipped/forms/Cli_KOV13010.form.json");
    const QJsonObject registration = ReadJson(":/kov-shipped/forms/Cli_KOV13002.form.json");
    QResource::unregisterResource(KOV_SHIPPED_RCC, "/kov-shipped");
    const QString widened = QJsonDocument(screen).toJson();
    EXPECT_TRUE(widened.contains("\"MaxValue\": 2099"));
    EXPECT_TRUE(widened.contains("Ano_Inv|Ano deve estar entre 1990 e 2099."));

    ASSERT_TRUE(SetProperty(screen, "spcAno", "MaxValue", 2020));
    const QString restored =
        QString::fromUtf8(QJsonDocument(screen).toJson())
            .replace("Ano deve estar entre 1990 e 2099.", "Ano deve estar entre 1990 e 2020.");
    const QString forms = QStringLiteral(KOV_FORMS_DIR);
    EXPECT_TRUE(
        restored ==
        QString::fromUtf8(
            QJsonDocument(ReadJson(forms + "/calendar_screen/Cli_KOV13000.form.json")).toJson()));
    EXPECT_EQ(description, ReadJson(forms + "/description_dialog/Cli_KOV13010.form.json"));
    EXPECT_EQ(registration, ReadJson(forms + "/auto_registration/Cli_KOV13002.form.json"));
}

}  // namespace
