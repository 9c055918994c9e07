// The frame accessors, the one-call border and the two-image bar buttons.
#include "BarButtonItem.h"
#include "Button.h"
#include "Image.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "UIBarButtonItemZV.h"
#include "UIViewZV.h"
#include "WidgetScreen.h"

using namespace ui;

namespace {

struct SetterCase {
    const char* name;
    std::function<void(View*)> set;
    Rect expected;
};

// Each case starts from a fresh view framed {10, 20, 50, 30}, so one setter's result cannot leak
// into the next case. Every getter is then checked against the expected rect's own edges and
// midpoints, so a setter must change only its part of the frame.
TEST(UIViewZVTest, EachSetterKeepsTheRestOfTheFrame)
{
    // The centre cases show the arithmetic: centerX 0 with width 50 gives x = 0 − 50/2 = −25, and
    // centerY 100 with height 30 gives y = 100 − 30/2 = 85. Width, height, size and origin leave
    // the other two numbers of the frame as they were.
    const SetterCase cases[] = {
        {"x", [](View* v) { UIViewZV::setX(v, 5); }, {5, 20, 50, 30}},
        {"y", [](View* v) { UIViewZV::setY(v, 7); }, {10, 7, 50, 30}},
        {"width", [](View* v) { UIViewZV::setWidth(v, 100); }, {10, 20, 100, 30}},
        {"height", [](View* v) { UIViewZV::setHeight(v, 44); }, {10, 20, 50, 44}},
        {"size", [](View* v) { UIViewZV::setSize(v, {1, 2}); }, {10, 20, 1, 2}},
        {"origin", [](View* v) { UIViewZV::setOrigin(v, {-3, 4}); }, {-3, 4, 50, 30}},
        {"centerX", [](View* v) { UIViewZV::setCenterX(v, 0); }, {-25, 20, 50, 30}},
        {"centerY", [](View* v) { UIViewZV::setCenterY(v, 100); }, {10, 85, 50, 30}},
    };
    for (const SetterCase& c : cases) {
        // All rows run inside one test, so the trace puts the row's name on any failure.
        SCOPED_TRACE(c.name);
        Strong<View> v = new View(Rect{10, 20, 50, 30});
        c.set(v);
        EXPECT_EQ(v->frame(), c.expected);
        EXPECT_EQ(UIViewZV::x(v), c.expected.x());
        EXPECT_EQ(UIViewZV::y(v), c.expected.y());
        EXPECT_EQ(UIViewZV::width(v), c.expected.width());
        EXPECT_EQ(UIViewZV::height(v), c.expected.height());
        // The centre getters must equal x + width/2. For the "width" row that is 10 + 100/2 = 60.
        EXPECT_EQ(UIViewZV::centerX(v), c.expected.midX());
        EXPECT_EQ(UIViewZV::centerY(v), c.expected.midY());
    }
}

// The frame is replaced directly, without the category setters. The getters must therefore read
// the current frame: centerX goes from 0 + 40/2 = 20 to 100 + 40/2 = 120.
TEST(UIViewZVTest, GettersReadTheFrameAsItIsNow)
{
    Strong<View> v = new View(Rect{0, 0, 40, 40});
    EXPECT_EQ(UIViewZV::centerX(v), 20);
    v->setFrame({100, 0, 40, 40});
    EXPECT_EQ(UIViewZV::centerX(v), 120);
    EXPECT_EQ(UIViewZV::size(v), Size(40, 40));
    EXPECT_EQ(UIViewZV::origin(v), Point(100, 0));
}

class CategoriesScreen : public zvtest::WidgetScreen {};

// An 80-point square with radius 40 becomes a circle. The dark inner view starts at (−10, −10) and
// overhangs the avatar's top-left corner, so clipping is what keeps that corner white.
TEST_F(CategoriesScreen, BorderSetsWidthColourAndRadiusAndClips)
{
    auto* avatar = new View(Rect{120, 100, 80, 80});
    avatar->setBackgroundColor(colorFromHex(QStringLiteral("#fc6c26")));
    auto* inner = new View(Rect{-10, -10, 100, 30});
    inner->setBackgroundColor(colors::darkGray());
    avatar->addSubview(inner);
    screenView()->addSubview(avatar);
    // A single call must set the width, colour and radius and also turn on clipping. All four are
    // checked.
    UIViewZV::addborderWidth(avatar, 2, colors::white(), 40);
    EXPECT_EQ(avatar->borderWidth(), 2);
    EXPECT_EQ(avatar->borderColor(), colors::white());
    EXPECT_EQ(avatar->cornerRadius(), 40);
    EXPECT_TRUE(avatar->clipsToBounds());

    auto* box = new View(Rect{20, 220, 280, 40});
    box->setBackgroundColor(colorFromHex(QStringLiteral("#eeeeee")));
    screenView()->addSubview(box);
    // A zero width still sets the radius and turns on clipping.
    UIViewZV::addborderWidth(box, 0, colors::black(), 5);
    EXPECT_EQ(box->borderWidth(), 0);
    EXPECT_EQ(box->cornerRadius(), 5);
    EXPECT_TRUE(box->clipsToBounds());
    const QString path = h.screenshot(QStringLiteral("widgets_border"));
    // The rounded corner is clipped: the window's white shows at the avatar's corner.
    const QImage shot(path);
    // s converts points to screenshot pixels on a 320-point-wide window. For example, a 640-pixel
    // shot gives s = 2, so point (121, 101) is read at pixel (242, 202).
    const double s = double(shot.width()) / 320;
    // Point (121, 101) lies inside the unclipped inner view but outside the circle centred on
    // (160, 140). It should show the window's white only if the rounded clip works.
    EXPECT_EQ(shot.pixelColor(int(121 * s), int(101 * s)), QColor(255, 255, 255));
    // The avatar's centre lies below the inner view, so it shows the orange background.
    EXPECT_NE(shot.pixelColor(int(160 * s), int(140 * s)), QColor(255, 255, 255));
}

TEST_F(CategoriesScreen, TwoImageBarButtonIsAsLargeAsItsImageAndCallsItsAction)
{
    auto* root = new ViewController();
    NavigationController* nav = h.openInNavigation(root);
    // If the image were missing, both sizes compared below would be zero and the check would pass
    // for the wrong reason (see the last test).
    ASSERT_TRUE(Image::hasNamed(QStringLiteral("navigationbar_back")));
    int taps = 0;
    BarButtonItem* item = UIBarButtonItemZV::itemWithImage(QStringLiteral("navigationbar_back"),
                                                           QStringLiteral("navigationbar_back"), root, [&] { ++taps; });
    // qobject_cast yields null when the custom view is not a Button. The ASSERT stops the test
    // before that null is dereferenced.
    auto* button = qobject_cast<Button*>(item->customView());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame().size, Image::named(QStringLiteral("navigationbar_back")).size());
    EXPECT_EQ(button->backgroundImageForState(ControlState::Normal).name(), QStringLiteral("navigationbar_back"));
    EXPECT_EQ(button->backgroundImageForState(ControlState::Highlighted).name(), QStringLiteral("navigationbar_back"));
    root->navigationItem()->setLeftBarButtonItem(item);
    h.settle();
    // tapBarItem reports whether it found and tapped the item. The action must then have run
    // exactly once.
    EXPECT_TRUE(h.tapBarItem(item));
    EXPECT_EQ(taps, 1);
    h.screenshot(QStringLiteral("widgets_bar_button_item"));
    (void)nav;
}

// An unknown name still builds an item, with a null target and an empty action. Its button is 0 by
// 0.
TEST_F(CategoriesScreen, ANameWithoutAPictureGivesAButtonOfSizeZero)
{
    Strong<BarButtonItem> item = UIBarButtonItemZV::itemWithImage(QStringLiteral("no_such_picture"),
                                                                  QStringLiteral("no_such_picture"), nullptr, {});
    EXPECT_EQ(item->customView()->frame().size, Size(0, 0));
}

} // namespace
