#include "FeriOperService.h"

#include <QVariantList>

#include "core/Application.h"
#include "data/ClientDataSet.h"
#include "net/NetConnection.h"
#include "services/Consiste.h"
#include "services/Orvalo.h"
#include "services/Showavi.h"
#include "wire/Protocol.h"

namespace FeriOperService {

namespace {

// The host's cached tables that a change of the days makes stale; built anew for every refresh.
QVariantList ChangedTables() {
    return QVariantList{QStringLiteral("FERIOPER")};
}

// Runs a call that changes the days, then merges the change log and refreshes the host's cache;
// on any failure the animation is stopped and the logged changes are undone.
void RunChange(TClientDataSet& days, const std::function<QJsonValue()>& call) {
    try {
        Showavi::ActiveShowAvi(Application().MainForm(), TShowAvi::SendingChanges);
        Consiste::CheckResultServ(call(), true, 0);
        Showavi::DeactiveShowAvi();
        days.MergeChangeLog();
        Orvalo::AtualizaLocalCache(ChangedTables());
    } catch (...) {
        Showavi::DeactiveShowAvi();
        days.CancelUpdates();
        throw;
    }
}

}  // namespace

void Fetch(TNetConnection& connection, const QString& method, const ArgumentsBuilder& arguments,
           TClientDataSet& target) {
    Showavi::ActiveShowAvi(Application().MainForm(), TShowAvi::Fetching);
    try {
        const std::vector<TRemoteArg> args = arguments();
        const QJsonObject packet =
            Consiste::CheckResultServ(connection.AppServer().Call(method, args), true, 0);
        target.SetData(packet);
        Showavi::DeactiveShowAvi();
    } catch (...) {
        Showavi::DeactiveShowAvi();
        throw;
    }
}

void Save(TNetConnection& connection, TClientDataSet& days) {
    if (days.ChangeCount() <= 0) return;
    RunChange(days, [&] {
        return connection.AppServer().Call(QString::fromLatin1(kov::wire::protocol::kSetFeriOper),
                                           {TRemoteArg::Variant(days.Delta())},
                                           TCallEffect::Changes);
    });
}

void RemoveRange(TNetConnection& connection, TClientDataSet& days, const QString& operatorCode,
                 TDateTime& first, TDateTime& last) {
    RunChange(days, [&] {
        return connection.AppServer().Call(
            QString::fromLatin1(kov::wire::protocol::kSetDtFeriOper),
            {TRemoteArg::Text(operatorCode), TRemoteArg::DateRef(first), TRemoteArg::DateRef(last)},
            TCallEffect::Changes);
    });
}

}  // namespace FeriOperService
