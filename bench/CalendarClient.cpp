/*
 * Drives a client dataset the way a screen would: a fetch fills m_days, and an insert posts a row
 * whose AfterPost hook passes the dataset to the save service. Fields and hook are wired before
 * the connection opens.
 */
#include "CalendarClient.h"

#include <vector>

#include "core/DateTime.h"
#include "service/FeriOperService.h"
#include "services/Orvalo.h"
#include "wire/Protocol.h"

namespace kov::bench {

namespace protocol = kov::wire::protocol;

CalendarClient::CalendarClient(int port) : m_session(port) {
    Orvalo::SetSession(&m_session);
    for (TField* field : std::vector<TField*>{&m_code, &m_day, &m_description})
        field->SetDataSet(&m_days);
    m_code.SetFieldName(QLatin1String(protocol::kCdOperador));
    m_code.SetSize(protocol::kCdOperadorSize);
    m_day.SetFieldName(QLatin1String(protocol::kDtFeriOper));
    m_description.SetFieldName(QLatin1String(protocol::kDsFeriOper));
    m_description.SetSize(protocol::kDsFeriOperSize);
    m_days.AfterPost = [this](TDataSet*) { save(); };
    m_connection.SetServerName(QLatin1String(protocol::kCalendOperModule));
    m_connection.SetPort(port);
    m_connection.SetConnected(true);
}

CalendarClient::~CalendarClient() {
    // Orvalo was given the address of m_session, so it is cleared before that member is destroyed.
    Orvalo::SetSession(nullptr);
}

void CalendarClient::fetch(const QString& code) {
    FeriOperService::Fetch(
        m_connection, QLatin1String(protocol::kGetFeriOper),
        [&code] { return std::vector<TRemoteArg>{TRemoteArg::Text(code)}; }, m_days);
}

void CalendarClient::insertDay(const QString& code, QDate day, const QString& description) {
    m_days.Insert();
    m_code.SetAsString(code);
    m_day.SetAsDateTime(DateFromQDate(day));
    m_description.SetAsString(description);
    m_days.Post();
}

void CalendarClient::save() {
    if (m_keepDelta) {
        // The change log is copied before the save, whose merge would otherwise clear it. The flag
        // resets itself, so one request captures one save and later posts leave the kept copy
        // alone.
        m_keptDelta = m_days.Delta();
        m_keepDelta = false;
    }
    FeriOperService::Save(m_connection, m_days);
}

QJsonValue CalendarClient::call(const QString& method, const QString& code) {
    return m_connection.AppServer().Call(method, {TRemoteArg::Text(code)});
}

}  // namespace kov::bench
