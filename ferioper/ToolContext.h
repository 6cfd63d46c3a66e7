// What every command runs with: the host's session options (server, token, general database),
// the console, and, made when a command first needs them, the general database and the
// connection to the server.
#pragma once

#include <memory>

#include "Console.h"
#include "HostOptions.h"
#include "HostSession.h"

class TRemoteCalendar;

class TToolContext {
public:
    // Installs the session (as the host does) and the access token; raises Exception when the
    // token file cannot be read.
    TToolContext(const THostOptions& options, TConsole& console);
    ~TToolContext();
    TToolContext(const TToolContext&) = delete;
    TToolContext& operator=(const TToolContext&) = delete;

    TConsole& Console() { return console_; }
    // Opens the general database the options name, once; raises EDatabaseError.
    void OpenGeneralDatabase();
    // Connected on first use; raises ERemoteError.
    TRemoteCalendar& Calendar();

private:
    THostOptions options_;
    TConsole& console_;
    THostSession session_;
    std::unique_ptr<TRemoteCalendar> calendar_;
};
