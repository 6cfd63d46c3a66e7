// Whom a connection's session speaks for: the operator its history rows name.
#pragma once

#include <QString>

namespace kov::appserver {

struct SessionIdentity {
    QString operatorCode;        // twelve digits; empty when neither client nor token named one
    bool provenByToken = false;  // the code is the token's (token file), not the client's word
};

}  // namespace kov::appserver
