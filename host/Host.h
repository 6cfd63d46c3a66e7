// One run of the host: the session installed, the package loaded and initialized, the main form
// created; then either the windows and the event loop, or (headless) only the optional opening of
// the calendar screen; at the end every form freed, the package finalized and unloaded.
#pragma once

#include <QString>

#include "PackageLibrary.h"

class THostMainForm;
class THostSession;
struct THostOptions;

class THost {
public:
    THost(THostSession& session, const THostOptions& options);

    // The process exit code: 0; 1 when the general database cannot be opened, the session's
    // operator is not an active operator there, no operator was picked at sign-in, or opening the
    // screen failed headless (an error shown while it opened, such as a server it could not
    // reach); 2 when the package cannot be loaded or lacks an entry point. Each
    // reason is written on stderr and, with windows, shown in a message box too.
    int Run();

private:
    bool OpenGeneralDatabase();
    // On stderr, and in a message box when the host has windows.
    void ReportStartupError(const QString& text) const;
    // The sign-in dialog when the session has no operator yet (not headless); false when the
    // person cancels it or the operators cannot be read.
    bool SignIn();
    // The session's operator must be an active operator of OPERADOR; its stored code and name
    // become the session's. False, with the reason on stderr, otherwise.
    bool CheckSessionOperator();
    int RunHeadless();
    int RunWithView();
    // IniProc inside the input boundary: what it raises is shown to the user, never thrown
    // into Qt's event loop.
    void OpenCalendar();

    THostSession& session_;
    const THostOptions& options_;
    TPackageLibrary package_;
    THostMainForm* mainForm_ = nullptr;
};
