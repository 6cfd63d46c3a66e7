// kov_appserver(1): the server's settings and the administrator's commands.
#include "ManPage.h"
#include "ServerCommandLine.h"

int main(int argc, char** argv) {
    using kov::appserver::ServerCommandLine;
    using kov::appserver::ServerOptions;
    // The keys must match the template's @OPCOES@ and @COMANDOS@ lines: fill() refuses a marker
    // without a section as well as a section without a marker.
    return kov::manpage::generate(
        argc, argv,
        {{QStringLiteral("OPCOES"), kov::manpage::optionList(ServerCommandLine::settings(
                                        ServerOptions::Defaults::InGeneral))},
         {QStringLiteral("COMANDOS"), kov::manpage::optionList(ServerCommandLine::commands())}});
}
