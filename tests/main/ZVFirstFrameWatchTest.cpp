// The start-up's wait for the first frame: nothing before the window's first paint, once after
// it, never for another window's paint, and after a while all the same for a window that is
// never painted.
#include "TestSupport.h"
#include "ZVFirstFrameWatch.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A few turns of the main loop: the watch tells two turns after the paint.
void turns()
{
    for (int i = 0; i < 4; ++i)
        zvtest::processEvents();
}

// Knows whether it has been painted.
class Canvas : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override { painted = true; }
};

void showAndPaint(QWidget& w)
{
    w.resize(120, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 1000));
    w.repaint();
}

TEST(ZVFirstFrameWatch, TellsOnceAfterTheWindowsFirstPaintAndNotBefore)
{
    auto window = std::make_unique<Canvas>();
    auto* child = new QWidget(window.get());
    child->setGeometry(0, 0, 60, 60);
    int told = 0;
    bool paintedWhenTold = false;
    // The window is made after the watch, as the application's is.
    QWidget* watched = nullptr;
    ZVFirstFrameWatch watch([&] { return watched; }, [&] {
        ++told;
        paintedWhenTold = window->painted;
    });
    turns();
    zvtest::advance(ZVFirstFrameWatch::kFallbackSeconds / 2);
    EXPECT_EQ(told, 0);

    // Another window's frame is not this one's.
    QWidget other;
    showAndPaint(other);
    turns();
    EXPECT_EQ(told, 0);

    watched = window.get();
    showAndPaint(*window);
    turns();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(paintedWhenTold);

    // Later frames and the time the watch would have given up change nothing.
    window->repaint();
    child->repaint();
    turns();
    zvtest::advance(ZVFirstFrameWatch::kFallbackSeconds * 2);
    EXPECT_EQ(told, 1);
}

TEST(ZVFirstFrameWatch, AWindowNeverPaintedIsTakenAsShownAfterAWhile)
{
    QWidget hidden;
    int told = 0;
    ZVFirstFrameWatch watch([&] { return &hidden; }, [&] { ++told; });
    zvtest::advance(ZVFirstFrameWatch::kFallbackSeconds - 0.1);
    EXPECT_EQ(told, 0);
    zvtest::advance(0.2);
    EXPECT_EQ(told, 1);
    zvtest::advance(ZVFirstFrameWatch::kFallbackSeconds * 2);
    EXPECT_EQ(told, 1);
}

TEST(ZVFirstFrameWatch, AWatchLetGoOfNeverTells)
{
    QWidget window;
    int told = 0;
    auto watch = std::make_unique<ZVFirstFrameWatch>([&] { return &window; }, [&] { ++told; });
    // Gone between the paint and the turns after it.
    showAndPaint(window);
    watch.reset();
    turns();
    zvtest::advance(ZVFirstFrameWatch::kFallbackSeconds * 2);
    EXPECT_EQ(told, 0);
}

} // namespace
