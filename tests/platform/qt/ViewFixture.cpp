/*
 * Puts a real, active window on the screen, creates the test form under the view and finds the
 * widget behind a control. The form comes after the window is active, and is freed while window
 * and view still exist. The lookups throw instead of returning null, so a failing test names the
 * control.
 */
#include "ViewFixture.h"

#include <QCoreApplication>
#include <QTest>

#include "core/Application.h"
#include "qt/CalendarWidget.h"

// The area is a child of the window, which deletes it. It is declared before the view because the
// view's constructor needs it.
ViewFixture::ViewFixture() : mdi(new QMdiArea(&window)), view(window, *mdi) {}

void ViewFixture::SetUp() {
    window.setCentralWidget(mdi);
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Application().CreateForm(form);
    form->Show();
    Settle();
}

void ViewFixture::TearDown() {
    Application().FreeAllForms();
    Settle();
}

void ViewFixture::Settle() {
    QCoreApplication::processEvents();
    // processEvents alone can leave objects marked with deleteLater alive, so their deletion is
    // asked for explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget& ViewFixture::WidgetOf(const TControl& control) const {
    QWidget* widget = view.WidgetOf(control);
    if (!widget) throw std::runtime_error("no widget for " + control.Name().toStdString());
    return *widget;
}

QLineEdit& ViewFixture::LineOf(const TEdit& edit) const {
    QWidget& widget = WidgetOf(edit);
    auto* line = qobject_cast<QLineEdit*>(&widget);
    // The widget may be the line edit itself or a container with one inside.
    if (!line) line = widget.findChild<QLineEdit*>();
    if (!line) throw std::runtime_error("no line edit for " + edit.Name().toStdString());
    return *line;
}

void ViewFixture::TypeInto(QWidget& widget, const QString& text) {
    for (QChar ch : text) {
        // Qt's codes for Latin letters are those of the capitals: "é" is sent as the key of "É",
        // with "é" as its text.
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        const Qt::KeyboardModifiers modifiers = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, &widget, key, QString(ch), modifiers);
    }
}

QPoint ViewFixture::DayPoint(int day) const {
    auto* calendar = dynamic_cast<TCalendarWidget*>(view.BindingOfWidget(&WidgetOf(*form->dbcMes)));
    if (!calendar) throw std::runtime_error("dbcMes is not drawn as a calendar");
    return calendar->CellOf(day).center();
}
