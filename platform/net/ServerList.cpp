/*
 * Turns the server text into addresses, in the order written. ParseServerList splits it at the
 * commas and hands each trimmed entry to ReadEntry, which separates host from port and leaves the
 * number to ReadPort; the first entry refused ends the parse. Text goes the other way.
 */
#include "ServerList.h"

#include <QStringList>

namespace {

bool ReadPort(const QString& text, int& port) {
    bool ok = false;
    port = text.toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

// Splits "name:port", "[v6]:port", "[v6]" and a bare name (a bare IPv6 address has several
// colons and no port).
bool ReadEntry(const QString& entry, int defaultPort, TServerAddress& address) {
    address.port = defaultPort;
    if (entry.startsWith(QLatin1Char('['))) {
        const qsizetype close = entry.indexOf(QLatin1Char(']'));
        if (close < 0) return false;
        // In "[::1]:8731" close is 4, so the host is the 3 characters "::1" and rest is ":8731".
        address.host = entry.mid(1, close - 1);
        const QString rest = entry.mid(close + 1);
        if (rest.isEmpty()) return true;
        return rest.startsWith(QLatin1Char(':')) && ReadPort(rest.mid(1), address.port);
    }
    const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
    if (colon < 0 || entry.indexOf(QLatin1Char(':')) != colon) {
        address.host = entry;
        return true;
    }
    address.host = entry.left(colon);
    return !address.host.isEmpty() && ReadPort(entry.mid(colon + 1), address.port);
}

}  // namespace

QString TServerAddress::Text() const {
    // Without brackets, "::1:8731" would be read back by ReadEntry as a host alone.
    const QString shown = host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1:%2").arg(shown).arg(port);
}

std::vector<TServerAddress> ParseServerList(const QString& text, int defaultPort, QString* error) {
    std::vector<TServerAddress> addresses;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) continue;
        TServerAddress address;
        if (!ReadEntry(entry, defaultPort, address)) {
            // Blank text gives an empty list too, so only error tells the two cases apart; it is
            // not touched on success.
            if (error) *error = QStringLiteral("Servidor inválido: %1").arg(entry);
            return {};
        }
        addresses.push_back(address);
    }
    return addresses;
}
