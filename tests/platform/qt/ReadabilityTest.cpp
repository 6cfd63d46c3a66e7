// Text the view colours itself reads at WCAG 2.1 AA (4.5:1): the weekday header of a calendar,
// the highlight and the title bars drawn on it, a placeholder; colours already readable are left
// as the desktop gives them.
#include <QApplication>
#include <QImage>
#include <map>

#include "ViewFixture.h"
#include "qt/Appearance.h"

namespace {

using QtAppearance::ContrastRatio;

// WCAG divides the lighter luminance plus 0.05 by the darker plus 0.05, so black on white gives
// 1.05 / 0.05 = 21 and equal colours give 1. The two greys lie on either side of the 4.5 limit.
TEST(ContrastTest, IsWcagsRatio) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0xa0, 0xa0, 0xa0), Qt::white), 2.61, 0.01);
}

struct PaletteRow {
    const char* name;
    QColor highlight, highlightedText, base, placeholder;
    // True when the highlight given is readable already and must come back unchanged.
    bool highlightKept;
};

class ReadablePaletteTest : public ::testing::TestWithParam<PaletteRow> {};

TEST_P(ReadablePaletteTest, MakesTheHighlightAndThePlaceholderReadable) {
    const PaletteRow& row = GetParam();
    QPalette palette;
    palette.setColor(QPalette::Highlight, row.highlight);
    palette.setColor(QPalette::HighlightedText, row.highlightedText);
    palette.setColor(QPalette::Base, row.base);
    palette.setColor(QPalette::PlaceholderText, row.placeholder);
    const QPalette readable = QtAppearance::ReadablePalette(palette);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor highlight = readable.color(group, QPalette::Highlight);
        EXPECT_GE(ContrastRatio(row.highlightedText, highlight), 4.5);
        // A lighter background brings white text closer to it, so this check is stricter than the
        // one before: a highlight that just reaches 4.5 fails here.
        EXPECT_GE(ContrastRatio(row.highlightedText, highlight.lighter(114)), 4.5)
            << "the title bar's lightest part";
        EXPECT_EQ(highlight == row.highlight, row.highlightKept);
        EXPECT_EQ(highlight.hue(), row.highlight.hue()) << "darkened in its own hue";
        EXPECT_GE(ContrastRatio(readable.color(group, QPalette::PlaceholderText), row.base), 4.5);
    }
}

// White on the first blue reads at about 3.7:1, and half-transparent black over white comes to a
// mid grey at about 4.0:1, so both must change. White on navy reads at about 16:1 and the 0x59
// grey at about 7:1, so that row tests that the highlight stays.
INSTANTIATE_TEST_SUITE_P(
    Palettes, ReadablePaletteTest,
    ::testing::Values(PaletteRow{"FusionsBlueAndAFaintPlaceholder", QColor(0x30, 0x8c, 0xc6),
                                 Qt::white, Qt::white, QColor(0, 0, 0, 128), false},
                      PaletteRow{"ANavyHighlightIsKept", QColor(0x00, 0x00, 0x80), Qt::white,
                                 Qt::white, QColor(0x59, 0x59, 0x59), true}),
    [](const ::testing::TestParamInfo<PaletteRow>& info) { return std::string(info.param.name); });

class CalendarReadabilityTest : public ViewFixture {
protected:
    // The colours of a strip of the calendar's image, by how many pixels have each.
    std::map<QRgb, int> ColoursOf(const QRect& strip) {
        const QImage image = WidgetOf(*form->dbcMes).grab().toImage();
        // The alpha bits are forced to opaque before counting, so a pixel's colour alone decides
        // its entry. QRect's bottom and right are inclusive, hence the <= in both loops.
        std::map<QRgb, int> count;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                ++count[image.pixel(x, y) | 0xff000000u];
        return count;
    }
    // The colour most unlike the strip's most frequent one: the letters on their band.
    double TextContrast(const QRect& strip) {
        const std::map<QRgb, int> colours = ColoursOf(strip);
        // Needs a strip with at least one pixel, as the first entry is read unchecked. On equal
        // counts the lower colour value stays the band.
        QRgb band = colours.begin()->first;
        for (const auto& [colour, n] : colours)
            if (n > colours.at(band)) band = colour;
        // Smoothed letter edges lie between letter and band, so the highest ratio is taken as that
        // of the letters' full colour. A strip of one colour gives 1.
        double best = 1;
        for (const auto& [colour, n] : colours)
            best = std::max(best, ContrastRatio(QColor(colour), QColor(band)));
        return best;
    }
};

TEST_F(CalendarReadabilityTest, TheWeekdayHeaderReadsOnItsBand) {
    QWidget& calendar = WidgetOf(*form->dbcMes);
    const int row = calendar.height() / 7;
    // The strip stays two pixels inside the left, top and right edges and ends above the next row,
    // because one stray pixel of a frame line could supply the highest ratio and hide unreadable
    // letters.
    EXPECT_GE(TextContrast(QRect(2, 2, calendar.width() - 4, row - 3)), 4.5);
}

}  // namespace
