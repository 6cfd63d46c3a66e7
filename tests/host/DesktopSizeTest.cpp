// The screen at any size (DesktopFixture.h; CTest runs this at scale 1 and at scale 2): from its
// designed size to the whole host window, in steps, then maximised, no text is clipped, every
// part of it can be reached (the window or the host's area scrolls), and the captions of the
// months grow with their calendars.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

#include "DesktopFixture.h"
#include "TextRoom.h"

namespace {

// The sizes tried: the designed size, sizes between it and the host's whole area, that area.
std::vector<QSize> SizesBetween(const QSize& designed, const QSize& whole, int steps) {
    std::vector<QSize> sizes;
    for (int i = 0; i <= steps; ++i) sizes.push_back(designed + (whole - designed) * i / steps);
    return sizes;
}

// Whether every part of the subwindow's client can be brought into sight: a part beyond what
// shows needs a scroll bar that reaches it, in the window or in the host's area.
bool Reachable(const QMdiSubWindow& sub, const QMdiArea& area) {
    const auto* client = sub.findChild<QScrollArea*>();
    const QWidget* content = client ? client->widget() : nullptr;
    if (!content) return false;
    const auto covers = [](const QScrollBar* bar, int needed) {
        return needed <= 0 || (bar && bar->isVisible() && bar->maximum() >= needed);
    };
    const QSize hidden = content->size() - client->viewport()->size();
    const QRect outside = sub.geometry().united(area.viewport()->rect());
    const QSize beyondArea = outside.size() - area.viewport()->size();
    return (covers(client->horizontalScrollBar(), hidden.width()) ||
            covers(area.horizontalScrollBar(), beyondArea.width())) &&
           (covers(client->verticalScrollBar(), hidden.height()) ||
            covers(area.verticalScrollBar(), beyondArea.height()));
}

TEST_F(DesktopTest, AtEverySizeNoTextIsClippedAndEveryPartCanBeReached) {
    options.operador = kAna;
    options.open = true;
    constexpr int kSteps = 3;
    std::vector<TClipped> clipped;
    QStringList unreachable;
    std::vector<QSize> sizes;
    QMdiSubWindow* sub = nullptr;
    QMdiArea* area = nullptr;
    int designedCaption = 0, maximisedCaption = 0, designedDay = 0, maximisedDay = 0;
    const auto pixels = [](const char* name) {
        const QWidget* w = Named(QString::fromLatin1(name));
        return w ? QFontInfo(w->font()).pixelSize() : 0;
    };
    const auto check = [&](const QString& size) {
        std::vector<TClipped> found;
        CheckTexts(*HostWindow(), found);
        for (TClipped& c : found) clipped.push_back({size + " " + c.widget, c.text});
        if (!Reachable(*sub, *area)) unreachable << size;
    };
    steps.Then("screen open", ScreenReady, [&] {
        area = HostWindow()->findChild<QMdiArea*>();
        sub = area->subWindowList().value(0);
        designedCaption = pixels("lbl1");
        designedDay = pixels("dbc1");
        sizes = SizesBetween(sub->size(), area->viewport()->size(), kSteps);
    });
    for (int i = 0; i <= kSteps; ++i) {
        steps.Then(
            QStringLiteral("size %1").arg(i), [] { return true; },
            [&, i] { sub->resize(sizes[size_t(i)]); });
        steps.Then(
            QStringLiteral("size %1 laid out").arg(i),
            [&, i] { return sub->size() == sizes[size_t(i)]; },
            [&, i] {
                check(QStringLiteral("%1×%2")
                          .arg(sizes[size_t(i)].width())
                          .arg(sizes[size_t(i)].height()));
            });
    }
    steps.Then(
        "maximise", [] { return true; }, [&] { sub->showMaximized(); });
    steps.Then(
        "maximised", [&] { return sub->isMaximized() && sub->size() == area->viewport()->size(); },
        [&] {
            check(QStringLiteral("maximised"));
            maximisedCaption = pixels("lbl1");
            maximisedDay = pixels("dbc1");
        });
    CloseHost();
    EXPECT_EQ(RunHost(), 0);
    EXPECT_TRUE(clipped.empty()) << Describe(clipped).toStdString();
    EXPECT_EQ(unreachable, QStringList());
    // The captions keep their proportion to the days: both grow alike when there is more room.
    ASSERT_GT(designedCaption, 0);
    ASSERT_GT(designedDay, 0);
    EXPECT_NEAR(double(maximisedCaption) / designedCaption, double(maximisedDay) / designedDay,
                0.15);
}

}  // namespace
