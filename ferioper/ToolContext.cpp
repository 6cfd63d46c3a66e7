/*
 * Ties the session, the general database and the server connection to the lifetime of one object,
 * so that a command that ends by an exception still releases them. The constructor installs the
 * session; the other two wait for the command that asks for them.
 */
#include "ToolContext.h"

#include "RemoteCalendar.h"
#include "core/Exceptions.h"
#include "data/GeneralDatabase.h"
#include "services/Orvalo.h"
#include "wire/OperatorCode.h"

TToolContext::TToolContext(const THostOptions& options, TConsole& console)
    : options_(options), console_(console), session_(options) {
    QString error;
    // Nothing is installed yet when this throws, which matters because the destructor does not run
    // for a half-built object.
    if (!options_.tokenFile.isEmpty() && !session_.ReadToken(options_.tokenFile, error))
        throw Exception(error);
    session_.Connection().accessToken = session_.AccessToken();
    session_.Connection().sessionOperator = kov::wire::OperatorCode::padded(session_.Operador());
    Orvalo::SetSession(&session_);
}

TToolContext::~TToolContext() {
    // Dropped by hand, since as a member it would outlive this body and close after the session
    // and database were gone.
    calendar_.reset();
    Orvalo::SetSession(nullptr);
    dtmDBGeral::Close();
}

void TToolContext::OpenGeneralDatabase() {
    if (!dtmDBGeral::IsOpen()) dtmDBGeral::Open(options_.banco);
}

TRemoteCalendar& TToolContext::Calendar() {
    if (!calendar_) {
        // Kept only once Connect has returned: a failed attempt leaves calendar_ empty, and the
        // next call tries again.
        auto calendar = std::make_unique<TRemoteCalendar>();
        calendar->Connect();
        calendar_ = std::move(calendar);
    }
    return *calendar_;
}
