// The host's settings file: kov_host.conf in the user's configuration folder
// ($XDG_CONFIG_HOME/kov13000/, else ~/.config/kov13000/), else /etc/kov13000/kov_host.conf,
// where an administrator names the server and the general database for every user. Its keys are
// the long names of the host's options (commands such as help and open are not keys); the
// command line wins. The host only reads it: nothing it keeps (window geometry) goes there.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class THostSettingsFile {
public:
    // The arguments to parse: the file's settings, when there is a file, before the command
    // line's. Null, with the reason naming the file and line, for a line with an unknown key or
    // a bad value.
    static std::optional<QStringList> EffectiveArguments(const QStringList& arguments,
                                                         QString& error);
    // The lines of --help that say where the settings come from.
    static QString HelpText();
};
