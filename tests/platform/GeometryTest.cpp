// Frames in window coordinates, hit testing of hidden, transparent and disabled views, and the
// frame accessors screens use to place views.
#include "Button.h"
#include "Color.h"
#include "GestureRecognizer.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "View.h"
#include "ViewController.h"
#include "Window.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Each row places an outer view, optionally shifts its bounds origin as a scroll would, puts an
// inner view inside it and gives where the inner view should land in window coordinates; the
// "origin" row expects (0,0), so the controller's view starts at the window origin.
struct NestCase {
    const char* name;
    Rect outer;
    Point outerBoundsOrigin;   // a scrolled container
    Rect inner;
    Rect innerInWindow;
};

// Lets gtest print a failing row by its name rather than as raw bytes.
void PrintTo(const NestCase& c, std::ostream* os) { *os << c.name; }

class NestedFrames : public ::testing::TestWithParam<NestCase> {};

TEST_P(NestedFrames, InnerViewLiesWhereTheFramesSay)
{
    const NestCase& c = GetParam();
    // The container rows use an outer frame from y 64 with height 504, which ends exactly at this
    // window's bottom edge of 568.
    zvtest::ScreenHarness h({320, 568});
    auto* vc = new ViewController();
    h.open(vc);
    auto* outer = new View(c.outer);
    vc->view()->addSubview(outer);
    // Only the bounds origin moves, since the size is taken from the outer frame. Subviews land at
    // their frame minus that origin: in "scrolled container" 64 + 150 − 100 = 114, and in "pulled
    // past the top" 64 + 0 + 60 = 124.
    outer->setBounds({c.outerBoundsOrigin, c.outer.size});
    auto* inner = new View(c.inner);
    outer->addSubview(inner);
    h.settle();

    // fuzzyEqual rather than == because fractional offsets such as 10.5 + 0.25 are summed in
    // floating point.
    EXPECT_TRUE(fuzzyEqual(inner->frameInWindow(), c.innerInWindow)) << c.name;
    // The Qt widget sits on the same pixels (rounded).
    const QPoint qtPos = inner->mapTo(h.window(), QPoint(0, 0));
    // The Qt position is whole pixels, so the fractional row is compared after lround: 10.75
    // becomes 11 and 20.75 becomes 21.
    EXPECT_EQ(qtPos.x(), int(std::lround(c.innerInWindow.x()))) << c.name;
    EXPECT_EQ(qtPos.y(), int(std::lround(c.innerInWindow.y()))) << c.name;
    // And the way back.
    const Point back = inner->convertPointFrom(c.innerInWindow.origin, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, NestedFrames,
                         ::testing::Values(NestCase{"origin", {0, 0, 100, 100}, {0, 0}, {0, 0, 10, 10}, {0, 0, 10, 10}},
                                           NestCase{"offsets add", {10, 20, 200, 200}, {0, 0}, {5, 7, 30, 40}, {15, 27, 30, 40}},
                                           NestCase{"fractions kept", {10.5, 20.25, 100, 100}, {0, 0}, {0.25, 0.5, 10, 10}, {10.75, 20.75, 10, 10}},
                                           NestCase{"scrolled container", {0, 64, 320, 504}, {0, 100}, {0, 150, 320, 44}, {0, 114, 320, 44}},
                                           NestCase{"pulled past the top", {0, 64, 320, 504}, {0, -60}, {0, 0, 320, 44}, {0, 124, 320, 44}},
                                           NestCase{"negative origin", {-20, 10, 100, 100}, {0, 0}, {30, 0, 10, 10}, {10, 10, 10, 10}}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so "offsets add" becomes "offsets_add".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// What a tap at the centre of the front view reaches, for each way of taking it out of play.
struct HitCase {
    const char* name;
    // Runs on the front button before the tap; each row takes it out of play in one way, or leaves
    // it as it is for "shown".
    std::function<void(Button* front)> change;
    bool frontTapped;
    bool backTapped;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class TapsReach : public ::testing::TestWithParam<HitCase> {};

TEST_P(TapsReach, OnlyViewsInPlayTakeTaps)
{
    const HitCase& c = GetParam();
    zvtest::ScreenHarness h({320, 568});
    auto* vc = new ViewController();
    h.open(vc);
    // Both buttons share one frame, and front is added second, so it lies above back and covers it
    // entirely.
    auto* back = new Button(Rect{20, 100, 200, 100});
    auto* front = new Button(Rect{20, 100, 200, 100});
    vc->view()->addSubview(back);
    vc->view()->addSubview(front);
    int backTaps = 0, frontTaps = 0;
    back->addTarget([&] { ++backTaps; });
    front->addTarget([&] { ++frontTaps; });
    c.change(front);
    // Aiming at back hits the shared centre, a point that stays valid even in the "removed" row,
    // where front is no longer in the tree.
    h.tap(back);
    // alpha 0.5 still takes the tap; only alpha 0 lets it fall through to back.
    EXPECT_EQ(frontTaps, c.frontTapped ? 1 : 0) << c.name;
    EXPECT_EQ(backTaps, c.backTapped ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TapsReach,
    ::testing::Values(HitCase{"shown", [](Button*) {}, true, false},
                      HitCase{"hidden", [](Button* f) { f->setHidden(true); }, false, true},
                      HitCase{"alpha_0", [](Button* f) { f->setAlpha(0); }, false, true},
                      HitCase{"alpha_half", [](Button* f) { f->setAlpha(0.5); }, true, false},
                      HitCase{"interaction_off", [](Button* f) { f->setUserInteractionEnabled(false); }, false, true},
                      // A disabled control is still in front: the tap is lost, not passed sideways.
                      HitCase{"disabled", [](Button* f) { f->setEnabled(false); }, false, false},
                      HitCase{"removed", [](Button* f) { f->removeFromSuperview(); }, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Geometry, HiddenParentHidesItsWholeSubtreeFromTaps)
{
    zvtest::ScreenHarness h({320, 568});
    auto* vc = new ViewController();
    h.open(vc);
    auto* under = new Button(Rect{0, 100, 320, 200});
    auto* parent = new View(Rect{0, 100, 320, 200});
    auto* child = new Button(Rect{10, 10, 100, 50});
    vc->view()->addSubview(under);
    vc->view()->addSubview(parent);
    parent->addSubview(child);
    int underTaps = 0, childTaps = 0;
    under->addTarget([&] { ++underTaps; });
    child->addTarget([&] { ++childTaps; });

    h.tap(child);
    EXPECT_EQ(childTaps, 1);
    // The child keeps its own alpha; only its parent turns transparent, and the tap at the child's
    // spot must then fall to under, which shares the parent's frame.
    parent->setAlpha(0);
    h.tap(child);
    EXPECT_EQ(childTaps, 1);
    EXPECT_EQ(underTaps, 1);
    // Visibility on screen takes the ancestors into account, not just the child's own settings.
    EXPECT_FALSE(child->isVisibleOnScreen());
}

TEST(Geometry, LabelsLetTapsThroughToTheButtonBehind)
{
    zvtest::ScreenHarness h({320, 568});
    auto* vc = new ViewController();
    h.open(vc);
    auto* button = new Button(Rect{0, 100, 320, 50});
    auto* label = new Label(Rect{0, 100, 320, 50});
    label->setText(QStringLiteral("标签"));
    vc->view()->addSubview(button);
    vc->view()->addSubview(label);
    int taps = 0;
    button->addTarget([&] { ++taps; });
    // The label lies above the button with the same frame; a tap aimed at it must still reach the
    // button beneath.
    h.tap(label);
    EXPECT_EQ(taps, 1);
}

struct AccessorCase {
    const char* name;
    Rect start;
    std::function<void(View*)> set;
    Rect expected;
};

void PrintTo(const AccessorCase& c, std::ostream* os) { *os << c.name; }

class FrameAccessors : public ::testing::TestWithParam<AccessorCase> {};

TEST_P(FrameAccessors, SetterKeepsTheRestOfTheFrame)
{
    const AccessorCase& c = GetParam();
    View v(c.start);
    c.set(&v);
    // Comparing the whole frame catches a setter that also moves fields it should leave alone. For
    // example, centerX 0 with width 40 gives x −20, centerY 100 with height 30 gives y 85, and
    // setWidth keeps x, so the view grows rightward.
    EXPECT_EQ(v.frame(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameAccessors,
    ::testing::Values(AccessorCase{"width grows right", {10, 20, 50, 30}, [](View* v) { v->setWidth(100); }, {10, 20, 100, 30}},
                      AccessorCase{"centerX 0", {10, 20, 40, 30}, [](View* v) { v->setCenterX(0); }, {-20, 20, 40, 30}},
                      AccessorCase{"centerY", {0, 0, 40, 30}, [](View* v) { v->setCenterY(100); }, {0, 85, 40, 30}},
                      AccessorCase{"x", {1, 2, 3, 4}, [](View* v) { v->setX(9); }, {9, 2, 3, 4}},
                      AccessorCase{"y", {1, 2, 3, 4}, [](View* v) { v->setY(9); }, {1, 9, 3, 4}},
                      AccessorCase{"height", {1, 2, 3, 4}, [](View* v) { v->setHeight(9); }, {1, 2, 3, 9}},
                      AccessorCase{"size", {1, 2, 3, 4}, [](View* v) { v->setSize({7, 8}); }, {1, 2, 7, 8}},
                      AccessorCase{"origin", {1, 2, 3, 4}, [](View* v) { v->setOrigin({7, 8}); }, {7, 8, 3, 4}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(Geometry, RoundedCornersClipWhenAsked)
{
    View v(Rect{0, 0, 40, 40});
    v.setCornerRadius(5);
    // A radius alone does not clip: until clipsToBounds is on, there is no mask.
    EXPECT_TRUE(v.mask().isEmpty());   // not clipping: no mask
    v.setClipsToBounds(true);
    EXPECT_EQ(v.cornerRadius(), 5);
    EXPECT_TRUE(v.clipsToBounds());
    // The corner pixel is outside the mask, the middle inside.
    EXPECT_FALSE(v.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(v.mask().contains(QPoint(20, 20)));
}

TEST(Geometry, ViewWithTagFindsItselfOrADescendant)
{
    View root(Rect{0, 0, 10, 10});
    auto* a = new View(Rect{}, &root);
    auto* b = new View(Rect{}, a);
    b->setTag(500);
    root.setTag(1);
    // viewWithTag checks the view itself as well as its descendants; b is found two levels down,
    // and an unused tag gives nullptr.
    EXPECT_EQ(root.viewWithTag(500), b);
    EXPECT_EQ(root.viewWithTag(1), &root);
    EXPECT_EQ(root.viewWithTag(7), nullptr);
}

struct HexCase {
    const char* text;
    QColor expected;
};

void PrintTo(const HexCase& c, std::ostream* os) { *os << c.text; }

class HexColors : public ::testing::TestWithParam<HexCase> {};

// The rows cover a leading '#' or none, either letter case, three-digit shorthand where each digit
// doubles (fff gives 255, 255, 255), eight digits with alpha first (80 gives 128), and unreadable
// text falling back to opaque black.
TEST_P(HexColors, Parse) { EXPECT_EQ(colorFromHex(QString::fromLatin1(GetParam().text)), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, HexColors,
                         ::testing::Values(HexCase{"#FC6C26", QColor(252, 108, 38)}, HexCase{"fc6c26", QColor(252, 108, 38)},
                                           HexCase{"#fff", QColor(255, 255, 255)}, HexCase{"DEDFE0", QColor(0xDE, 0xDF, 0xE0)},
                                           HexCase{"#80FF0000", QColor(255, 0, 0, 128)}, HexCase{"nonsense", QColor(0, 0, 0)}));

} // namespace
