#include "CalendarWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "Appearance.h"
#include "PaintedWidget.h"
#include "controls/NCalendar.h"
#include "core/UserInput.h"

TCalendarWidget::TCalendarWidget(TNCalendar& calendar, QWidget* parent)
    : TControlWidget(calendar, new TPaintedWidget(parent)), calendar_(calendar) {
    static_cast<TPaintedWidget*>(Widget())->SetPainter(
        [this](QPainter& painter, const QRect& rect) { Paint(painter, rect); });
}

QRect TCalendarWidget::CellOf(int day) const {
    const TCalendarGrid grid = calendar_.Grid();
    const QRect area = Widget()->rect();
    const int column = grid.ColumnOf(day);
    const int row = grid.RowOf(day);
    const int left = area.width() * column / 7;
    const int top = area.height() * row / kRows;
    return QRect(left, top, area.width() * (column + 1) / 7 - left,
                 area.height() * (row + 1) / kRows - top);
}

int TCalendarWidget::DayAt(const QPoint& point) const {
    const QRect area = Widget()->rect();
    if (!area.contains(point) || area.width() <= 0 || area.height() <= 0) return 0;
    const int column = point.x() * 7 / area.width();
    const int row = point.y() * kRows / area.height();
    return calendar_.Grid().DayAt(row, column);
}

void TCalendarWidget::Paint(QPainter& painter, const QRect& rect) const {
    const QPalette& palette = Widget()->palette();
    painter.fillRect(rect, palette.color(QPalette::Window));
    const QColor marked = QtAppearance::ColorOf(calendar_.HollidayColor(), palette);
    const QColor text = palette.color(QPalette::WindowText);
    const int highlighted = calendar_.HighlightedDay();
    for (int day = 1; day <= calendar_.DaysInMonth(); ++day) {
        const QRect cell = CellOf(day);
        QColor pen = text;
        if (calendar_.IsMarked(day)) {
            painter.fillRect(cell, marked);
            pen = marked.lightness() < 128 ? Qt::white : Qt::black;
        }
        if (day == highlighted) {
            painter.fillRect(cell.adjusted(1, 1, -1, -1), palette.color(QPalette::Highlight));
            pen = palette.color(QPalette::HighlightedText);
        }
        painter.setPen(pen);
        painter.drawText(cell, Qt::AlignCenter, QString::number(day));
    }
    if (calendar_.Focused() && calendar_.Day() >= 1) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.drawRect(CellOf(calendar_.Day()).adjusted(0, 0, -1, -1));
    }
    if (!calendar_.Flat()) {
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

bool TCalendarWidget::MousePress(QWidget&, QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) DayGesture(event.position().toPoint(), false);
    return true;
}

// The click happened on the press, as a grid picks its cell.
bool TCalendarWidget::MouseRelease(QWidget&, QMouseEvent&) {
    return true;
}

void TCalendarWidget::DoubleClicked(QWidget&, QMouseEvent& event) {
    DayGesture(event.position().toPoint(), true);
}

void TCalendarWidget::DayGesture(const QPoint& point, bool doubleClick) {
    TNCalendar* calendar = &calendar_;
    TForm* form = calendar->ParentForm();
    const int day = DayAt(point);
    if (!form || !calendar->CanFocus()) return;
    if (day == 0) {
        UserInput::FocusByMouse(*calendar);
        return;
    }
    UserInput::Gesture(*form, [calendar, day, doubleClick] {
        if (doubleClick)
            calendar->DblClickDay(day);
        else
            calendar->ClickDay(day);
    });
}
