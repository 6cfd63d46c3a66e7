#include "TextRoom.h"

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

QString Describe(const std::vector<TClipped>& clipped) {
    QStringList lines;
    for (const TClipped& c : clipped) lines << c.widget + ": " + c.text;
    return lines.join('\n');
}

namespace {

// The text as it reads: "&" accelerator marks dropped.
QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// The part of a widget a container cuts off: the rectangle, in the widget's coordinates, that
// some container up to the window does not show and cannot scroll to (a scroll area's viewport
// shows any part of its content after a scroll; none above it cuts).
bool CutOff(const QWidget& widget, const QRect& area, QString& by) {
    for (const QWidget* a = widget.parentWidget(); a && !a->isWindow(); a = a->parentWidget()) {
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
        if (scroll && scroll->viewport() == a) return false;
        const QRect there = area.translated(widget.mapTo(a, QPoint(0, 0)));
        if (!a->rect().contains(there)) {
            by = a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className())
                                           : a->objectName();
            return true;
        }
    }
    return false;
}

class TRoomCheck {
public:
    explicit TRoomCheck(std::vector<TClipped>& clipped) : clipped_(clipped) {}

    // The text in a room of the widget: wide and high enough (a line of the font; for painted
    // digits, their glyphs), and not cut off by a container.
    enum class THeight { Line, Glyphs };
    void Text(QWidget& w, const QString& text, const QRect& room, const QFont& font,
              THeight needed = THeight::Line) {
        if (text.isEmpty() || !w.isVisible()) return;
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(text);
        const int height =
            needed == THeight::Line ? metrics.height() : metrics.tightBoundingRect(text).height();
        QString by;
        if (width > room.width() || height > room.height())
            Report(w, QStringLiteral("\"%1\" needs %2×%3, has %4×%5")
                          .arg(text)
                          .arg(width)
                          .arg(height)
                          .arg(room.width())
                          .arg(room.height()));
        else if (CutOff(w, Glyphs(text, room, metrics), by))
            Report(w, QStringLiteral("\"%1\" is cut off by %2").arg(text, by));
    }

private:
    // Where the text's glyphs stand when drawn at the room's top left.
    static QRect Glyphs(const QString& text, const QRect& room, const QFontMetrics& metrics) {
        return metrics.tightBoundingRect(text).translated(room.left(),
                                                          room.top() + metrics.ascent());
    }
    void Report(const QWidget& w, const QString& what) {
        clipped_.push_back({w.objectName().isEmpty()
                                ? QString::fromLatin1(w.metaObject()->className())
                                : w.objectName(),
                            what});
    }

    std::vector<TClipped>& clipped_;
};

}  // namespace

// The room a widget's text has, and the text: a label's contents, a line edit's text area, a
// button's face less its margins, a radio button's beside its indicator, a group box's title
// strip, a calendar's cells (its numbers and weekday letters are drawn, not widgets).
void CheckTexts(QWidget& window, std::vector<TClipped>& clipped) {
    TRoomCheck check(clipped);
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->window() != &window || label->objectName().isEmpty()) continue;
        check.Text(*label, label->text(), label->contentsRect(), label->font());
    }
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->window() != &window) continue;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(
                                                  QStyle::PM_DefaultFrameWidth, &option, edit)
                                            : 0;
        // A line edit keeps two pixels on each side of its text.
        const QRect area = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins())
                               .adjusted(2, 0, -2, 0);
        check.Text(*edit, edit->text(), area, edit->font());
    }
    for (QToolButton* button : window.findChildren<QToolButton*>()) {
        if (button->window() != &window || button->toolButtonStyle() != Qt::ToolButtonTextOnly)
            continue;
        if (button->objectName().isEmpty()) continue;
        check.Text(*button, button->text(), button->rect().adjusted(2, 1, -2, -1), button->font());
    }
    for (QRadioButton* radio : window.findChildren<QRadioButton*>()) {
        if (radio->window() != &window) continue;
        QStyleOptionButton option;
        option.initFrom(radio);
        const int indicator =
            radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, radio) +
            radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, radio);
        check.Text(*radio, Shown(radio->text()), radio->rect().adjusted(indicator, 0, 0, 0),
                   radio->font());
    }
    for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
        if (box->window() != &window) continue;
        check.Text(*box, box->title(), box->rect().adjusted(8, 0, -8, 0), box->font());
    }
    // A calendar: seven columns, a header row and six week rows, inside a one-pixel frame.
    for (QWidget* calendar : window.findChildren<QWidget*>(QRegularExpression("^dbc\\d+$"))) {
        if (calendar->window() != &window) continue;
        const QRect area = calendar->rect().adjusted(1, 1, -1, -1);
        const QRect cell(area.topLeft(), QSize(area.width() / 7, area.height() / 7));
        check.Text(*calendar, QStringLiteral("28"), cell.translated(0, cell.height() * 6),
                   calendar->font(), TRoomCheck::THeight::Glyphs);
    }
}
