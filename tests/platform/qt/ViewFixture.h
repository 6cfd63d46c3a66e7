// A main window with an MDI area, the view over it, and the test form shown as an MDI child.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>

#include "QtPrinters.h"
#include "QtTestForm.h"
#include "qt/QtView.h"

class ViewFixture : public ::testing::Test {
public:
    ViewFixture();
    void SetUp() override;
    void TearDown() override;

    // Lets Qt deliver what is queued (deferred focus, deletions).
    static void Settle();
    QWidget& WidgetOf(const TControl& control) const;
    QLineEdit& LineOf(const TEdit& edit) const;
    // Types the text as a keyboard would, one key event with its text per character (QTest's
    // keyClicks takes ASCII only).
    static void TypeInto(QWidget& widget, const QString& text);
    // The centre of a day's cell in the calendar's widget.
    QPoint DayPoint(int day) const;

    QMainWindow window;
    QMdiArea* mdi;
    TQtView view;
    TQtTestForm* form = nullptr;
};
