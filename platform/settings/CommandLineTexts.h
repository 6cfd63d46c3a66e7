// Qt's own words in a command line's help and errors ("Usage:", "Options:", "Unknown option"),
// in Portuguese, so that a program whose help QCommandLineParser writes from its option table
// speaks Portuguese throughout, without Qt's translation files being installed. The option table
// stays the one source of the help, of the settings file's keys and of the man page.
#pragma once

#include <QTranslator>

namespace kov::settings {

class CommandLineTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;

    // Installs one for the application; needs the application object.
    static void install();
};

}  // namespace kov::settings
