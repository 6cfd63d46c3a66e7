/*
 * Draws a month as a grid that fills its widget and turns mouse positions back into days. CellAt
 * and DayAt share one geometry, the widget less a one-pixel border cut into seven columns and
 * kRows rows, so a change to one needs the same change in the other. The surface calls Paint
 * through the callback set in the constructor, and a press or double click goes through DayGesture
 * to the calendar. Nothing is cached here: ApplyValue and ApplyContent ask for a repaint, and
 * Paint reads the calendar afresh.
 */
#include "CalendarWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "Appearance.h"
#include "CalendarAccessible.h"
#include "controls/NCalendar.h"
#include "core/UserInput.h"

TCalendarWidget::TCalendarWidget(TNCalendar& calendar, QWidget* parent)
    : TControlWidget(calendar, new TCalendarSurface(parent)), calendar_(calendar) {
    CalendarAccessible::Install();
    Surface().SetPainter([this](QPainter& painter, const QRect& rect) { Paint(painter, rect); });
    // A Day below 1 means that no day is chosen; the surface then gets an empty rectangle.
    Surface().Bind(&calendar_,
                   [this] { return calendar_.Day() >= 1 ? CellOf(calendar_.Day()) : QRect(); });
}

// The cast holds because the constructor makes the widget a TCalendarSurface. The pointer must not
// be null here, which Discard checks first.
TCalendarSurface& TCalendarWidget::Surface() const {
    return *static_cast<TCalendarSurface*>(Widget());
}

// The control may be gone already: the surface, deleted later, no longer reads it.
void TCalendarWidget::Discard() {
    if (Widget()) Surface().Forget();
    TControlWidget::Discard();
}

void TCalendarWidget::ApplyValue() {
    Widget()->update();
    Surface().DayChanged();
}

void TCalendarWidget::ApplyContent() {
    Widget()->update();
    Surface().DayChanged();
}

namespace {

// Weekday initials, Sunday first, as Brazilian calendars head their columns.
const char* const kWeekdayInitials[7] = {"D", "S", "T", "Q", "Q", "S", "S"};

}  // namespace

// Each edge is scaled from the whole area and a cell ends where the next begins, so rounding
// leaves no gaps. In an area 100 wide the columns start at 0, 14, 28, 42, 57, 71 and 85, and the
// last ends at 100.
QRect TCalendarWidget::CellAt(int row, int column) const {
    const QRect area = Widget()->rect().adjusted(1, 1, -1, -1);
    const int left = area.left() + area.width() * column / 7;
    const int top = area.top() + area.height() * row / kRows;
    return QRect(left, top, area.left() + area.width() * (column + 1) / 7 - left,
                 area.top() + area.height() * (row + 1) / kRows - top);
}

QRect TCalendarWidget::CellOf(int day) const {
    const TCalendarGrid grid = calendar_.Grid();
    return CellAt(grid.RowOf(day) + 1, grid.ColumnOf(day));
}

int TCalendarWidget::DayAt(const QPoint& point) const {
    const QRect area = Widget()->rect().adjusted(1, 1, -1, -1);
    if (!area.contains(point) || area.width() <= 0 || area.height() <= 0) return 0;
    const int column = (point.x() - area.left()) * 7 / area.width();
    // Dropping the header row turns a point on the initials into row -1, which counts as beside
    // the days. In an area 70 high, 25 pixels down gives 25 * 7 / 70 - 1 = 1, the second week.
    const int row = (point.y() - area.top()) * kRows / area.height() - 1;
    if (row < 0 || row >= kWeekRows) return 0;
    return calendar_.Grid().DayAt(row, column);
}

void TCalendarWidget::Paint(QPainter& painter, const QRect& rect) const {
    const QPalette& palette = Widget()->palette();
    painter.fillRect(rect, palette.color(QPalette::Window));
    // Drawn larger than designed (a maximised screen), the widget's font is zoomed with it.
    painter.setFont(Widget()->font());
    PaintHeader(painter);
    for (int day = 1; day <= calendar_.DaysInMonth(); ++day) PaintDay(painter, day);
    // Drawn after the days, whose fills would otherwise cover it.
    if (calendar_.Focused() && calendar_.Day() >= 1) {
        painter.setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(CellOf(calendar_.Day()).adjusted(0, 0, -1, -1));
    }
    painter.setPen(palette.color(calendar_.Flat() ? QPalette::Mid : QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TCalendarWidget::PaintHeader(QPainter& painter) const {
    const QPalette& palette = Widget()->palette();
    QRect header = CellAt(0, 0);
    header.setRight(CellAt(0, 6).right());
    const QColor band = palette.color(QPalette::Mid);
    painter.fillRect(header, band);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(6, header.height() - 2));
    painter.save();
    painter.setFont(font);
    painter.setPen(QtAppearance::TextColorOn(band));
    for (int column = 0; column < 7; ++column) {
        // With StartOfWeek 1 the columns take the entries 1 to 6 and then 0, so Sunday comes last.
        const int weekday = (calendar_.StartOfWeek() + column) % 7;
        painter.drawText(CellAt(0, column), Qt::AlignCenter,
                         QString::fromLatin1(kWeekdayInitials[weekday]));
    }
    painter.restore();
}

void TCalendarWidget::PaintDay(QPainter& painter, int day) const {
    const QPalette& palette = Widget()->palette();
    const QRect cell = CellOf(day);
    const bool marked = calendar_.IsMarked(day);
    const bool highlighted = day == calendar_.HighlightedDay();
    // Replaced below whenever the cell is filled, so the number is drawn in a colour meant for its
    // background.
    QColor pen = palette.color(QPalette::WindowText);
    if (marked) {
        const QColor mark = QtAppearance::ColorOf(calendar_.HollidayColor(), palette);
        painter.fillRect(cell, mark);
        pen = QtAppearance::TextColorOn(mark);
    }
    if (highlighted && marked) {
        painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
    } else if (highlighted) {
        painter.fillRect(cell.adjusted(1, 0, -1, 0), palette.color(QPalette::Highlight));
        pen = palette.color(QPalette::HighlightedText);
    }
    painter.setPen(pen);
    painter.drawText(cell, Qt::AlignCenter, QString::number(day));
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

// The lambda captures the calendar and plain values, not this, since the gesture may free the
// control and this binding with it. The day is worked out before any input is handed over.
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
