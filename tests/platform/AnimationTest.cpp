// Animations as they are painted: the model takes the end value at once, the painting moves
// there over the duration on the virtual clock, and touches go where the model is.
#include "Button.h"
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "Window.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace ui;

namespace {

const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);

class Animation : public ::testing::Test {
protected:
    void SetUp() override
    {
        vc = new ViewController();
        h.open(vc);
        vc->view()->setBackgroundColor(kWhite);
        square = new View(Rect{0, 200, 40, 40});
        square->setBackgroundColor(kRed);
        vc->view()->addSubview(square);
        h.settle();
    }
    // The colour painted at a point of the screen's view.
    QColor paintedAt(double x, double y)
    {
        h.settle();
        const Point p = vc->view()->convertPoint({x, y}, nullptr);
        return h.window()->grab().toImage().pixelColor(int(p.x), int(p.y));
    }
    // Where the red square is painted on the row through its middle: the centre of its run.
    double paintedCentreX()
    {
        h.settle();
        const QImage img = h.window()->grab().toImage();
        const int y = int(vc->view()->convertPoint({0, 220}, nullptr).y);
        int first = -1, last = -1;
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) == kRed) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return first < 0 ? -1 : (first + last + 1) / 2.0 - vc->view()->convertPoint({0, 0}, nullptr).x;
    }

    zvtest::ScreenHarness h{{320, 568}};
    ViewController* vc = nullptr;
    View* square = nullptr;
};

TEST_F(Animation, FrameIsPaintedOnTheWayWhileTheModelIsAtTheEndFromTheStart)
{
    int completions = 0;
    View::animate(1.0, [&] { square->setX(200); }, [&](bool finished) {
        EXPECT_TRUE(finished);
        EXPECT_EQ(square->presentationFrame(), square->frame());   // the end is painted first
        ++completions;
    });
    const Rect end{200, 200, 40, 40};
    EXPECT_EQ(square->frame(), end);
    EXPECT_DOUBLE_EQ(paintedCentreX(), 20);   // still where it was

    h.advance(0.25);
    EXPECT_EQ(square->frame(), end);
    // Eased in: a quarter of the time covers much less than a quarter of the way.
    EXPECT_GT(paintedCentreX(), 21);
    EXPECT_LT(paintedCentreX(), 20 + 200 * 0.2);

    h.advance(0.25);
    EXPECT_EQ(square->frame(), end);
    EXPECT_NEAR(square->presentationFrame().x(), 100, 0.5);
    EXPECT_NEAR(paintedCentreX(), 120, 1);
    EXPECT_EQ(paintedAt(20, 220), kWhite);
    EXPECT_EQ(paintedAt(220, 220), kWhite);
    EXPECT_EQ(completions, 0);

    h.advance(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(paintedCentreX(), 220);
    EXPECT_EQ(square->presentationFrame(), end);
    h.advance(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(Animation, ASecondAnimationStartsFromWhereTheFirstIsPainted)
{
    int first = 0, second = 0;
    View::animate(1.0, [&] { square->setX(200); }, [&](bool) { ++first; });
    h.advance(0.5);
    ASSERT_NEAR(paintedCentreX(), 120, 1);

    View::animate(1.0, [&] { square->setX(0); }, [&](bool) { ++second; });
    EXPECT_EQ(square->x(), 0);
    EXPECT_NEAR(paintedCentreX(), 120, 1);   // no jump to either end

    h.advance(0.5);
    EXPECT_NEAR(square->presentationFrame().x(), 50, 0.5);   // halfway from 100 back to 0
    EXPECT_NEAR(paintedCentreX(), 70, 1);
    EXPECT_EQ(first, 1);   // the first completion keeps its own time
    EXPECT_EQ(second, 0);

    h.advance(0.5);
    EXPECT_DOUBLE_EQ(paintedCentreX(), 20);
    EXPECT_EQ(second, 1);
    h.advance(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(Animation, AChangeOutsideAnAnimationStopsItWhereTheModelIs)
{
    View::animate(1.0, [&] { square->setX(200); });
    h.advance(0.5);
    square->setX(50);   // a finger dragging it, say
    EXPECT_EQ(square->presentationFrame(), square->frame());
    EXPECT_DOUBLE_EQ(paintedCentreX(), 70);
    h.advance(1);
    EXPECT_DOUBLE_EQ(paintedCentreX(), 70);
}

TEST_F(Animation, TouchesGoWhereTheModelIsNotWhereItIsPainted)
{
    auto* button = new Button(Rect{0, 300, 40, 40});
    button->setBackgroundColor(kBlue);
    int taps = 0;
    button->addTarget([&] { ++taps; });
    vc->view()->addSubview(button);
    View::animate(1.0, [&] { button->setX(200); });
    h.advance(0.1);
    EXPECT_TRUE(h.tapAt(vc->view()->convertPoint({20, 320}, nullptr)));   // where it is painted
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(h.tap(button));   // where the model is
    EXPECT_EQ(taps, 1);
}

TEST_F(Animation, AFadeOutIsPaintedAndLetsTouchesThroughAtOnce)
{
    auto* below = new Button(Rect{100, 300, 40, 40});
    int belowTaps = 0;
    below->addTarget([&] { ++belowTaps; });
    vc->view()->addSubview(below);
    auto* cover = new Button(Rect{100, 300, 40, 40});
    cover->setBackgroundColor(kRed);
    int coverTaps = 0;
    cover->addTarget([&] { ++coverTaps; });
    vc->view()->addSubview(cover);
    h.settle();

    View::animate(1.0, [&] { cover->setAlpha(0); });
    EXPECT_EQ(cover->alpha(), 0);
    EXPECT_FALSE(cover->isVisibleOnScreen());
    h.advance(0.5);
    const QColor half = paintedAt(120, 320);
    EXPECT_EQ(half.red(), 255);
    EXPECT_NEAR(half.green(), 128, 3);   // half red over white
    EXPECT_TRUE(h.tap(below));
    EXPECT_EQ(belowTaps, 1);
    EXPECT_EQ(coverTaps, 0);
    h.advance(0.5);
    EXPECT_EQ(paintedAt(120, 320), kWhite);
    EXPECT_TRUE(cover->isHidden() == false && cover->presentationAlpha() == 0);
}

class PushedScreen : public ViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(kBlue); }
};

TEST(AnimatedNavigation, APushSlidesInFromTheRightAndAPopSlidesBackOut)
{
    zvtest::ScreenHarness h{{320, 568}};
    auto* root = new ViewController();
    root->view()->setBackgroundColor(kRed);
    NavigationController* nav = h.openInNavigation(root);
    Strong<PushedScreen> pushed = new PushedScreen();   // looked at again once popped
    const auto colourAt = [&](const QString& file, int x) {
        return QImage(file).pixelColor(x, 400);
    };

    nav->pushViewController(pushed, true);
    const Rect end = pushed->view()->frame();
    EXPECT_EQ(end.x(), 0);
    h.advance(ViewController::transitionDuration / 2);
    const QString halfway = h.screenshot(QStringLiteral("navigation-push-halfway"));
    EXPECT_EQ(colourAt(halfway, 80), kRed);    // the old screen, not yet covered
    EXPECT_EQ(colourAt(halfway, 240), kBlue);  // the new one, halfway in
    EXPECT_EQ(pushed->view()->frame(), end);
    h.advance(ViewController::transitionDuration / 2);
    EXPECT_EQ(colourAt(h.screenshot(QStringLiteral("navigation-pushed")), 80), kBlue);

    nav->popViewControllerAnimated(true);
    EXPECT_EQ(nav->topViewController(), root);
    h.advance(ViewController::transitionDuration / 2);
    const QString popping = h.screenshot(QStringLiteral("navigation-pop-halfway"));
    EXPECT_EQ(colourAt(popping, 80), kRed);    // uncovered
    EXPECT_EQ(colourAt(popping, 240), kBlue);  // the popped screen on its way out
    h.advance(ViewController::transitionDuration / 2);
    EXPECT_EQ(colourAt(h.screenshot(QStringLiteral("navigation-popped")), 240), kRed);
    EXPECT_EQ(pushed->view()->frame(), end);   // ready to come back

    // Without animation the new screen is there at once.
    auto* again = new PushedScreen();
    nav->pushViewController(again, false);
    EXPECT_EQ(colourAt(h.screenshot(QStringLiteral("navigation-pushed-at-once")), 80), kBlue);
}

} // namespace
