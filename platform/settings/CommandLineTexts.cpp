#include "settings/CommandLineTexts.h"

#include <QCoreApplication>
#include <array>
#include <cstring>
#include <utility>

namespace kov::settings {

namespace {

// QCommandLineParser's texts (context "QCommandLineParser"), as Qt 6 writes them.
constexpr std::array<std::pair<const char*, const char*>, 8> kTexts{{
    {"Usage: %1", "Uso: %1"},
    {"[options]", "[opções]"},
    {"Options:", "Opções:"},
    {"Arguments:", "Argumentos:"},
    {"Unknown option '%1'.", "Opção desconhecida: '%1'."},
    {"Unknown options: %1.", "Opções desconhecidas: %1."},
    {"Missing value after '%1'.", "Falta o valor depois de '%1'."},
    {"Unexpected value after '%1'.", "Valor inesperado depois de '%1'."},
}};

}  // namespace

QString CommandLineTexts::translate(const char* context, const char* sourceText, const char*,
                                    int) const {
    if (!context || !sourceText || std::strcmp(context, "QCommandLineParser") != 0)
        return QString();
    for (const auto& [english, portuguese] : kTexts)
        if (std::strcmp(sourceText, english) == 0) return QString::fromUtf8(portuguese);
    return QString();
}

void CommandLineTexts::install() {
    // Owned by the application, so that it lives as long as the texts it translates.
    QCoreApplication::installTranslator(new CommandLineTexts(QCoreApplication::instance()));
}

}  // namespace kov::settings
