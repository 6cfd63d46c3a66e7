// A test driver that acts as a user. It takes the user's side of every service (messages,
// questions, the search list's picker, the busy animation, help) and runs modal forms from scripts.
// Every action goes through the same input entry points as the Qt view (core/UserInput.h), so an
// error raised by a handler becomes a recorded message, as a person would see it.
//
// Whatever the robot cannot do as asked (input refused, a question with no answer scripted, a modal
// form with no script or left open by its script) is recorded in Failures(): a test checks that it
// stays empty.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "core/Types.h"
#include "core/UserServices.h"

class TControl;
class TWinControl;
class TForm;

class TRobot final : public TUserServices {
public:
    // Installs itself as the application's services and modal runner; the destructor undoes it.
    TRobot();
    ~TRobot() override;
    TRobot(const TRobot&) = delete;
    TRobot& operator=(const TRobot&) = delete;

    // ---- acting
    // Brings another form to the front, as a click on its window would.
    void Activate(TForm& form);
    void Focus(TWinControl& control);
    void Type(const QString& text);
    void Key(Word key, TShiftState shift = {});
    void Click(TControl& control);
    void DblClick(TControl& control);
    // Any other gesture on a control of a form (a calendar day, a menu item, a spin button).
    void Gesture(TForm& form, const std::function<void()>& gesture, const QString& what);

    // ---- answers for what comes next, consumed in order
    // 1-based button index; 0 closes the question without an answer.
    void AnswerNextQuestion(int button) { answers_.push_back(button); }
    // Row index to pick in the next search list; -1 closes it without a pick.
    void PickNext(int row) { picks_.push_back(row); }
    // Runs the script the next time a modal form of that class opens.
    void OnModal(const QString& formClass, std::function<void(TForm&)> script);

    // ---- what the user saw
    struct TShownMessage {
        TMsgKind kind;
        QString text;
    };
    struct TQuestion {
        QString text;
        QStringList buttons;
        int answer;
        // The dialog type the question was asked with, as the host's message dialog gets it.
        TMsgDlgType type = TMsgDlgType::Confirmation;
    };
    struct TPickList {
        QString title;
        QStringList columns;
        QList<QStringList> rows;
    };
    const std::vector<TShownMessage>& Messages() const { return messages_; }
    const std::vector<TQuestion>& Questions() const { return questions_; }
    const std::vector<TPickList>& PickLists() const { return pickLists_; }
    // Kinds of every busy animation started, in order; and how many run now.
    const std::vector<int>& BusyKinds() const { return busyKinds_; }
    int BusyDepth() const { return busyDepth_; }
    // How many times a call made its lost connection again, and whether it is doing so now.
    int Reconnects() const { return reconnects_; }
    bool Connecting() const { return connecting_; }
    const std::vector<std::pair<QString, int>>& HelpRequests() const { return help_; }
    const QStringList& Failures() const { return failures_; }
    void ClearRecords();

    // ---- TUserServices
    void ShowMessage(TMsgKind kind, const QString& text) override;
    int Ask(const QString& text, TMsgDlgType type, const QStringList& buttons) override;
    int PickRow(const QString& title, const QStringList& columns,
                const QList<QStringList>& rows) override;
    void BusyStarted(TForm* over, int kind) override;
    void BusyStopped() override;
    void BusyConnecting(bool connecting) override;
    void ShowHelp(const QString& helpFile, int topic) override;

private:
    void RunModal(TForm& form);
    void Refused(const QString& what);

    std::deque<int> answers_;
    std::deque<int> picks_;
    std::map<QString, std::deque<std::function<void(TForm&)>>> scripts_;
    std::vector<TShownMessage> messages_;
    std::vector<TQuestion> questions_;
    std::vector<TPickList> pickLists_;
    std::vector<int> busyKinds_;
    int busyDepth_ = 0;
    int reconnects_ = 0;
    bool connecting_ = false;
    std::vector<std::pair<QString, int>> help_;
    QStringList failures_;
};
