// The three exchanges with the remote calendar service. Every caller runs these same sequences:
// a fetch (busy animation kind 6) replaces a client dataset by a reading method's packet; a save
// (kind 1) sends the change log of the days right after each post or delete; a range removal
// (kind 1) asks the server to remove the days of a range. Each stops its animation on every path
// and passes any failure on unchanged.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/DateTime.h"
#include "net/RemoteArg.h"

class TClientDataSet;
class TNetConnection;

namespace FeriOperService {

// The arguments are taken once the animation runs, so that a failure while building them (a
// calendar date that does not exist) also stops it. The target keeps its rows when the call or the
// result check fails.
using ArgumentsBuilder = std::function<std::vector<TRemoteArg>()>;
void Fetch(TNetConnection& connection, const QString& method, const ArgumentsBuilder& arguments,
           TClientDataSet& target);

// The save-on-post: nothing at all happens when the change log is empty. On success the log is
// merged and the host's cache of FERIOPER refreshed; on failure the logged changes are undone.
void Save(TNetConnection& connection, TClientDataSet& days);

// Removes the operator's days from first to last on the server, then finishes as a save does
// (merge, cache refresh; undo on failure). The dates travel by reference.
void RemoveRange(TNetConnection& connection, TClientDataSet& days, const QString& operatorCode,
                 TDateTime& first, TDateTime& last);

}  // namespace FeriOperService
