// A JSON-RPC error answer to a remote call: the server read the request but would not run it
// (an unknown method, wrong parameters, access denied). Its code tells which, so that a caller
// can tell a server without a method from a call that failed.
#pragma once

#include "core/Exceptions.h"

class ERemoteCallError : public ERemoteError {
public:
    ERemoteCallError(int code, QString message) : ERemoteError(std::move(message)), code_(code) {}
    // The JSON-RPC error code (-32601: no such method).
    int Code() const { return code_; }

private:
    int code_;
};
