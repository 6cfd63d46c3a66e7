// A shown TControlsForm with the robot as the user, on a fixed today (15 March 2021).
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "ControlsForm.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "robot/Robot.h"

class ControlsFixture {
protected:
    ControlsFixture() {
        Clock::SetToday(QDate(2021, 3, 15));
        Application().CreateForm(form);
        form->Show();
    }
    ~ControlsFixture() {
        EXPECT_EQ(robot.Failures(), QStringList());
        Application().FreeAllForms();
        Clock::UseSystemClock();
    }

    template <class T>
    T& Get(const char* name) const {
        return form->Get<T>(name);
    }
    QStringList Take() { return form->TakeTranscript(); }
    // Moves the focus as Tab or Shift+Tab would (a keyboard entry), inside the input boundary.
    void FocusByKeyboard(TWinControl& control) {
        robot.Gesture(
            *form, [&control] { control.SetFocus(TFocusReason::Keyboard); }, "keyboard focus");
    }
    // Types a script: plain characters are typed, and {Back}, {Del}, {Left}, {Right}, {Home},
    // {End}, {Up}, {Down}, {Tab} press that key.
    void Keys(const QString& script) {
        static const std::map<QString, Word> kKeys{
            {"Back", vk::Back},   {"Del", vk::Delete}, {"Left", vk::Left},
            {"Right", vk::Right}, {"Home", 36},        {"End", 35},
            {"Up", vk::Up},       {"Down", vk::Down},  {"Tab", vk::Tab}};
        for (qsizetype i = 0; i < script.size(); ++i) {
            const qsizetype close = script.indexOf('}', i);
            if (script[i] == '{' && close > i) {
                robot.Key(kKeys.at(script.mid(i + 1, close - i - 1)));
                i = close;
            } else {
                robot.Type(script.mid(i, 1));
            }
        }
    }
    // Any action on the form as a user gesture.
    void Do(const std::function<void()>& gesture) { robot.Gesture(*form, gesture, "gesture"); }
    QStringList MessageTexts() const {
        QStringList texts;
        for (const auto& m : robot.Messages()) texts << m.text;
        return texts;
    }

    TRobot robot;
    TControlsForm* form = nullptr;
};

class ControlsTest : public ControlsFixture, public ::testing::Test {};

template <class Row>
class ControlsTableTest : public ControlsFixture, public ::testing::TestWithParam<Row> {};

// Row names for INSTANTIATE_TEST_SUITE_P: each row type has a `name` member.
struct RowName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return info.param.name;
    }
};
