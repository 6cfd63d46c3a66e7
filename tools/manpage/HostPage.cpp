// kov_host(1): the host's options.
#include "HostOptions.h"
#include "ManPage.h"

int main(int argc, char** argv) {
    // The template must hold an @OPCOES@ line, or generate() returns 1.
    return kov::manpage::generate(
        argc, argv,
        {{QStringLiteral("OPCOES"), kov::manpage::optionList(THostOptions::Options())}});
}
