// The client side as the calendar screen runs it: a connection to the server, the days' client
// dataset with its three fields, the fetch, and the save-on-post after every post, with a busy
// animation (the robot's) and a session to refresh.
#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include "BenchSession.h"
#include "data/ClientDataSet.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"
#include "net/NetConnection.h"
#include "robot/Robot.h"

namespace kov::bench {

// One client at a time: it installs its session and robot as the application's.
class CalendarClient {
public:
    // Connects and opens the calendar module; throws when the server cannot be reached.
    explicit CalendarClient(int port);
    ~CalendarClient();
    CalendarClient(const CalendarClient&) = delete;
    CalendarClient& operator=(const CalendarClient&) = delete;

    // Replaces the dataset by the operator's days (GetFeriOper).
    void fetch(const QString& code);
    // Insert, set the three fields, Post: the post saves the row (SetFeriOper), then merges.
    void insertDay(const QString& code, QDate day, const QString& description);
    int rowCount() const { return m_days.RecordCount(); }

    // The change log of the next save, kept as it is sent (for sizing the bare round trip).
    void keepNextDelta() { m_keepDelta = true; }
    const QJsonObject& keptDelta() const { return m_keptDelta; }
    // A remote call outside the dataset, for sizing the answers.
    QJsonValue call(const QString& method, const QString& code);

private:
    void save();

    BenchSession m_session;
    TRobot m_robot;
    TNetConnection m_connection{nullptr};
    TClientDataSet m_days{nullptr};
    TStringField m_code{nullptr};
    TDateTimeField m_day{nullptr};
    TStringField m_description{nullptr};
    bool m_keepDelta = false;
    QJsonObject m_keptDelta;
};

}  // namespace kov::bench
