// The platform alone, in a real window: a panel that slides over opaque views (the side menu's,
// a push's or a banner's way of moving) leaves nothing of itself behind, in any frame.
#include "RealWindow.h"

#include "NavigationController.h"
#include "ScreenHarness.h"
#include "View.h"

namespace {

using windowtest::OwnWindow;

class SlidingView : public OwnWindow {
protected:
    void SetUp() override
    {
        OwnWindow::SetUp();
        auto* root = new ui::ViewController();
        openOwnWindow({200, 160}, root);
        // Opaque rows inside an opaque holder, as a list's cells lie in a screen.
        auto* holder = new ui::View(ui::Rect{0, 0, 200, 160});
        holder->setBackgroundColor(Qt::white);
        for (int i = 0; i < 4; ++i) {
            auto* row = new ui::View(ui::Rect{0, 40.0 * i, 200, 39});
            row->setBackgroundColor(QColor::fromHsv(i * 60, 120, 230));
            holder->addSubview(row);
        }
        root->view()->addSubview(holder);
        panel = new ui::View(ui::Rect{-120, 0, 120, 160});
        panel->setBackgroundColor(QColor(30, 30, 30));
        root->view()->addSubview(panel);
        settle();
    }
    // Moves the panel in an animation, checking every frame on the way.
    void slide(double x, const QString& name)
    {
        ui::View::animate(0.2, [&] { panel->setX(x); });
        for (int frame = 1; frame <= 13; ++frame) {
            frames(1.0 / 60);
            expectFresh(QStringLiteral("%1, frame %2").arg(name).arg(frame));
        }
    }
    ui::View* panel = nullptr;
};

TEST_F(SlidingView, APanelSlidingInAndOutOverOpaqueViewsLeavesNoStrip)
{
    expectFresh(QStringLiteral("still"));
    slide(0, QStringLiteral("in"));
    slide(-120, QStringLiteral("out"));
    slide(80, QStringLiteral("across"));
}

// A round picture (an avatar: its own drawing clipped to a circle) that a sliding screen uncovers
// a column at a time: each column painted alone has the smooth edge that a paint of the whole
// picture gives it.
class RoundPicture : public ui::View {
public:
    using ui::View::View;
    void draw(QPainter& painter, const ui::Rect& rect) override { painter.fillRect(rect.toQt(), QColor(200, 90, 40)); }
};

TEST_F(SlidingView, ARoundPictureUncoveredAColumnAtATimeKeepsItsSmoothEdge)
{
    auto* avatar = new RoundPicture(ui::Rect{10, 100, 40, 40});
    avatar->setCornerRadius(20);
    avatar->setClipsToBounds(true);
    panel->superview()->insertSubviewBelow(avatar, panel);
    panel->setFrame({0, 0, 120, 160});
    settle();
    expectFresh(QStringLiteral("covered"));
    for (int x = 1; x <= 52; ++x) {
        panel->setX(x);
        settle();
    }
    expectFresh(QStringLiteral("uncovered"));
}

// A screen that gets its content while it slides in (a document that opens at once): whatever
// moment of the slide it comes in, it is painted whole once the slide ends.
class PushedScreen : public OwnWindow {
protected:
    void SetUp() override
    {
        OwnWindow::SetUp();
        openOwnWindow({375, 667}, new ui::ViewController(), true);
        settle();
    }
};

TEST_F(PushedScreen, ContentAddedWhileItSlidesInIsPaintedWholeWhenTheSlideEnds)
{
    for (int frame = 1; frame <= 4; ++frame) {
        auto* screen = new ui::ViewController();
        nav->pushViewController(screen, true);
        frames(frame / 60.0);
        auto* content = new ui::View(screen->view()->bounds());
        content->setBackgroundColor(QColor(0xe5, 0xe5, 0xe5));
        screen->view()->addSubview(content);
        frames(0.6);
        expectFresh(QStringLiteral("content added at frame %1").arg(frame));
        nav->popViewControllerAnimated(false);
        settle();
    }
}

} // namespace
