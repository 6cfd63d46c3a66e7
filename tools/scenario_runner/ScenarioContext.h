// What the steps of a scenario share: the parts of the world (robot, session, database, server,
// package), how names find components, and the records a check compares against: remote calls with
// their arguments, datasets opened, what was already checked, the marker, and which instance of
// each form is alive.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "ScenarioFailure.h"
#include "ScenarioView.h"

class QJsonArray;
class TComponent;
class TForm;
class TPackageModule;
class TRobot;
class TScenarioDatabase;
class TScenarioServer;
class TScenarioSession;

class TScenarioContext {
public:
    TScenarioContext(TRobot& robot, TScenarioSession& session, TScenarioDatabase& database,
                     TScenarioServer& server, const TPackageModule& package);
    ~TScenarioContext();
    TScenarioContext(const TScenarioContext&) = delete;
    TScenarioContext& operator=(const TScenarioContext&) = delete;

    TRobot& Robot() const { return robot_; }
    TScenarioSession& Session() const { return session_; }
    TScenarioDatabase& Database() const { return database_; }
    TScenarioServer& Server() const { return server_; }
    const TPackageModule& Package() const { return package_; }

    // The form the package's frmCalendOper refers to, while that form exists; null otherwise
    // (never created, or freed and the reference left behind).
    TForm* Screen() const;
    // The screen, or a failure saying that none is open.
    TForm& RequireScreen() const;
    // The address of a module variable; a failure when the package exports none of that name.
    template <class T>
    T& Export(const QString& name) const {
        return *static_cast<T*>(RequireExport(name));
    }

    // Names resolve in the modal form being scripted (innermost first), then in the screen, then
    // in every form; "form.control" takes the form by its Name or class. A form's own Name or
    // class finds the form, and so does the package's reference to it (frmCalendOper). A failure
    // when nothing has the name.
    TComponent& Find(const QString& name) const;
    template <class T>
    T& FindAs(const QString& name, const QString& what) const {
        TComponent& found = Find(name);
        if (auto* typed = dynamic_cast<T*>(&found)) return *typed;
        throw EScenarioFailure(QStringLiteral("%1 to be %2").arg(name, what), ClassOf(found));
    }
    void EnterModal(TForm& form) { modal_.push_back(&form); }
    void LeaveModal() { modal_.pop_back(); }

    // Method names of the remote calls made, in order, and the arguments of each as a scenario
    // writes them (a text as it is, a date YYYY-MM-DD, a date by reference ref:YYYY-MM-DD, any
    // other value, such as a change log, as "packet").
    const QStringList& Calls() const { return calls_; }
    const std::vector<QStringList>& CallArgs() const { return callArgs_; }
    // The name of every dataset of a form opened since the dataset was first watched, in order.
    // Datasets are watched from the end of the statement that created their form on (and from
    // every mark), so counts are compared since the marker.
    const QStringList& Opens() const { return opens_; }
    // Every value the screen cursor was set to, in order.
    const std::vector<int>& Cursors() const { return cursors_; }

    // Where "mark" last put the marker in each record that is compared since the marker.
    struct TMarker {
        qsizetype calls = 0;
        qsizetype opens = 0;
        size_t cursors = 0;
        size_t busy = 0;
        size_t refreshes = 0;
        int reconnects = 0;
    };
    TMarker& Marker() { return marker_; }

    // Runs the action right before the nth call of the method from now (1 for the next) is sent,
    // once; the line is the statement's, for a hook never used. An exception of the action is
    // reported at the end of the statement during which it ran.
    void RunBeforeCall(const QString& method, int nth, std::function<void()> action, int line);
    // The lines of the hooks whose call never came.
    std::vector<int> UnusedHookLines() const;
    void Mark();

    // How far each record that is compared since the last check has been checked.
    struct TChecked {
        size_t messages = 0;
        size_t questions = 0;
        size_t pickLists = 0;
        size_t help = 0;
        qsizetype failures = 0;
    };
    TChecked& Checked() { return checked_; }

    // The lines of the answer and pick statements, in order: the robot uses them up in order, so
    // the first one past the number of questions asked (search lists shown) was never used.
    std::vector<int>& AnswerLines() { return answerLines_; }
    std::vector<int>& PickLines() { return pickLines_; }

    // Called after every statement: notes the statement's line against what it made the user see,
    // and notes a new instance of the screen.
    void StatementDone(int line);
    // The line of the statement after which that message or question first showed.
    int MessageLine(size_t index) const { return messageLines_.at(index); }
    int QuestionLine(size_t index) const { return questionLines_.at(index); }
    // 1 for the first screen created in this scenario, 2 for the next, and so on; 0 while none.
    int ScreenInstance();
    // For a package reference to a form other than the screen (frmDescOper, frmCadAuto): 1 when it
    // refers to the first form of its class shown in this scenario, 2 for the next, and so on; 0
    // when it refers to no live form.
    int ReferenceInstance(const QString& reference);

private:
    void* RequireExport(const QString& name) const;
    void NoteShown(TForm& form);
    void NoteDestroyed(TComponent& component);
    void NoteCall(const QString& method, const QJsonArray& params);
    // Starts counting the opens of every dataset of a live form not counted yet.
    void WatchDataSets();
    void RunHooks(const QString& method);
    // The live form a package reference of that name ("frm...") points at, or null.
    TForm* ExportedForm(const QString& name) const;
    static QString ClassOf(const TComponent& component);
    TComponent* FindIn(TForm& form, const QString& name) const;
    TForm* FormNamed(const QString& name) const;

    TRobot& robot_;
    TScenarioSession& session_;
    TScenarioDatabase& database_;
    TScenarioServer& server_;
    const TPackageModule& package_;
    TScenarioView view_;
    std::vector<TForm*> modal_;
    QStringList calls_;
    std::vector<QStringList> callArgs_;
    QStringList opens_;
    std::vector<int> cursors_;
    struct THook {
        QString method;
        int remaining;
        std::function<void()> action;
        int line;
    };
    std::vector<THook> hooks_;
    // A hook's action that failed, reported at the end of the statement during which it ran.
    QStringList hookErrors_;
    std::set<const TComponent*> watched_;
    // Each live form shown, with its number among the forms of its class; and how many of each
    // class were shown.
    std::map<const TComponent*, int> shownNumber_;
    std::map<QString, int> shownCount_;
    TMarker marker_;
    TChecked checked_;
    std::vector<int> messageLines_;
    std::vector<int> questionLines_;
    std::vector<int> answerLines_;
    std::vector<int> pickLines_;
    // The screen last seen alive, null once it is destroyed, and how many were seen.
    const TComponent* screen_ = nullptr;
    int screenCount_ = 0;
};
