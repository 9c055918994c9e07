// Animations on the virtual clock, alerts, the HUD, the keyboard, controls and gestures, as
// a user meets them.
#include "ActivityIndicatorView.h"
#include "AlertController.h"
#include "Button.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "HUDView.h"
#include "ImageView.h"
#include "Keyboard.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "ScreenHarness.h"
#include "Switch.h"
#include "TestSupport.h"
#include "TextField.h"
#include "TextView.h"
#include "ViewController.h"
#include "Window.h"

#include <QFontMetricsF>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Fixture that opens one view controller with a white root view on a 320 by 568 point harness; the
// harness drives the virtual clock (advance, settle), taps, typing and screenshots for the tests
// below.
class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        vc = new ViewController();
        h.open(vc);
        vc->view()->setBackgroundColor(QColor(255, 255, 255));
    }
    // Constructed with the fixture, before SetUp runs, so the harness exists when SetUp opens vc
    // on it.
    zvtest::ScreenHarness h{{320, 568}};
    ViewController* vc = nullptr;
};

TEST_F(Screen, AnimationAppliesTheEndStateAndCompletesOnceAfterItsDuration)
{
    auto* v = new View(Rect{0, 0, 10, 10});
    vc->view()->addSubview(v);
    int completions = 0;
    // The block's values are applied at once; only the completion waits for the clock.
    View::animate(0.5, [&] {
        v->setFrame({100, 100, 50, 50});
        v->setAlpha(0.5);
    }, [&](bool finished) {
        EXPECT_TRUE(finished);
        ++completions;
    });
    // The end state is already visible when animate returns, before any time has passed.
    EXPECT_EQ(v->frame(), Rect(100, 100, 50, 50));
    EXPECT_EQ(v->alpha(), 0.5);
    // At 0.49 s, one hundredth short of the 0.5 s duration, nothing has completed; the next 0.01 s
    // completes it with finished true, and ten seconds more must not run it again.
    h.advance(0.49);
    EXPECT_EQ(completions, 0);
    h.advance(0.01);
    EXPECT_EQ(completions, 1);
    h.advance(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(Screen, AnimationWithDelayCompletesAfterDelayAndDuration)
{
    int completions = 0;
    // The two times add up to 0.75 s, so the completion has not run at 0.7 s and has run at 0.75
    // s.
    View::animate(0.25, 0.5, [] {}, [&](bool) { ++completions; });
    h.advance(0.7);
    EXPECT_EQ(completions, 0);
    h.advance(0.05);
    EXPECT_EQ(completions, 1);
}

TEST_F(Screen, AlertButtonsByTitleRunTheirHandlerOnceAndTheAlertGoes)
{
    auto* alert = AlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("确定删除吗?"),
                                                            AlertController::Style::Alert);
    QStringList ran;
    alert->addAction(AlertAction::action(QStringLiteral("取消"), AlertAction::Style::Default, [&] { ran << "cancel"; }));
    alert->addAction(AlertAction::action(QStringLiteral("确定"), AlertAction::Style::Default, [&] { ran << "ok"; }));
    vc->presentViewController(alert, true);
    // Presented with animation, so the clock must pass one transition before the alert counts as
    // the visible one.
    h.advance(ViewController::transitionDuration);
    ASSERT_EQ(h.visibleAlert(), alert);
    EXPECT_TRUE(h.hasText(QStringLiteral("确定删除吗?")));
    // Two buttons side by side, in the order added.
    Button* cancel = alert->buttonForAction(QStringLiteral("取消"));
    Button* ok = alert->buttonForAction(QStringLiteral("确定"));
    ASSERT_TRUE(cancel && ok);
    // Side by side means the cancel button lies left of the ok button at the same y, in the order
    // the actions were added.
    EXPECT_LT(cancel->frameInWindow().x(), ok->frameInWindow().x());
    EXPECT_EQ(cancel->frameInWindow().y(), ok->frameInWindow().y());
    h.screenshot(QStringLiteral("platform_alert"));

    // Tapping by title runs that action's handler only and dismisses the alert; a later tap finds
    // no alert, returns false and runs nothing.
    EXPECT_TRUE(h.tapAlertAction(QStringLiteral("确定")));
    EXPECT_EQ(ran, QStringList({"ok"}));
    EXPECT_EQ(h.visibleAlert(), nullptr);
    EXPECT_FALSE(h.tapAlertAction(QStringLiteral("取消")));
    EXPECT_EQ(ran, QStringList({"ok"}));
}

TEST_F(Screen, ActionSheetPutsCancelLastAndATapBesideItCancels)
{
    // No title or message; the Cancel action is added first but must be laid out below both
    // others, which keep the order they were added in.
    auto* sheet = AlertController::alertControllerWithTitle({}, {}, AlertController::Style::ActionSheet);
    QStringList ran;
    sheet->addAction(AlertAction::action(QStringLiteral("取消"), AlertAction::Style::Cancel, [&] { ran << "cancel"; }));
    sheet->addAction(AlertAction::action(QStringLiteral("选择照相机"), AlertAction::Style::Default, [&] { ran << "camera"; }));
    sheet->addAction(AlertAction::action(QStringLiteral("选择相册"), AlertAction::Style::Default, [&] { ran << "album"; }));
    vc->presentViewController(sheet, false);
    h.settle();
    const double cancelY = sheet->buttonForAction(QStringLiteral("取消"))->frameInWindow().y();
    EXPECT_GT(cancelY, sheet->buttonForAction(QStringLiteral("选择相册"))->frameInWindow().y());
    EXPECT_GT(sheet->buttonForAction(QStringLiteral("选择相册"))->frameInWindow().y(),
              sheet->buttonForAction(QStringLiteral("选择照相机"))->frameInWindow().y());
    h.screenshot(QStringLiteral("platform_action_sheet"));
    // A tap away from the sheet's rows counts as cancelling: it runs the Cancel handler alone and
    // the sheet goes.
    h.tapAt({160, 100});
    EXPECT_EQ(ran, QStringList({"cancel"}));
    EXPECT_EQ(h.visibleAlert(), nullptr);
}

// Over a page of strong colour, every row of a sheet or alert shows its own white and nothing of
// the page; the gap between a sheet's two groups shows the page under the veil only.
TEST_F(Screen, SheetAndAlertRowsHideThePageBehindThem)
{
    // A strong green page, so any row that lets the page through gives a pixel that is not white.
    const QColor page(0, 190, 0);
    vc->view()->setBackgroundColor(page);
    struct Case {
        const char* name;
        AlertController::Style style;
        QString title;
        QStringList actions;   // the last one is the cancel button
    };
    const QList<Case> cases{
        {"sheet with a title", AlertController::Style::ActionSheet, QStringLiteral("确定删除吗?"), {QStringLiteral("删除"), QStringLiteral("取消")}},
        {"sheet of three rows", AlertController::Style::ActionSheet, {}, {QStringLiteral("选择照相机"), QStringLiteral("选择相册"), QStringLiteral("取消")}},
        {"alert", AlertController::Style::Alert, QStringLiteral("提示"), {QStringLiteral("取消"), QStringLiteral("确定")}},
    };
    // Reads the screenshot at a point given in points, scaled by the shot's device pixel ratio: at
    // 2, point (20, 30) reads pixel (40, 60).
    const auto at = [](const QImage& shot, Point p) {
        const double dpr = shot.devicePixelRatio();
        return shot.pixelColor(QPointF(p.x * dpr, p.y * dpr).toPoint());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* alert = AlertController::alertControllerWithTitle(c.title, {}, c.style);
        // i + 1 == size picks out the last index only: with three actions, i = 2 gets Cancel and i
        // = 0 and 1 get Default.
        for (qsizetype i = 0; i < c.actions.size(); ++i)
            alert->addAction(AlertAction::action(c.actions[i], i + 1 == c.actions.size() ? AlertAction::Style::Cancel
                                                                                      : AlertAction::Style::Default));
        vc->presentViewController(alert, false);
        h.settle();
        ASSERT_EQ(h.visibleAlert(), alert);
        const QImage shot = h.shownImage();
        for (const QString& title : c.actions) {
            SCOPED_TRACE(title.toStdString());
            Button* row = alert->buttonForAction(title);
            ASSERT_NE(row, nullptr);
            // Beside the title, clear of the group's round corners.
            const Rect r = row->frameInWindow();
            EXPECT_EQ(at(shot, {r.x() + 16, r.center().y}).name().toStdString(), "#ffffff");
            EXPECT_EQ(at(shot, {r.maxX() - 16, r.center().y}).name().toStdString(), "#ffffff");
        }
        if (c.style == AlertController::Style::ActionSheet) {
            // size() - 2 is the last row before Cancel; every sheet case has at least two actions,
            // so the index is valid.
            const Rect last = alert->buttonForAction(c.actions[c.actions.size() - 2])->frameInWindow();
            const Rect cancel = alert->buttonForAction(c.actions.last())->frameInWindow();
            // The Cancel group must start more than 4 points below the other group, so the
            // midpoint of the gap lies on neither group.
            ASSERT_GT(cancel.y(), last.maxY() + 4);
            const QColor gap = at(shot, {cancel.center().x, (last.maxY() + cancel.y()) / 2});
            // Each channel of the page is scaled by 153/255 with integer division: green 190 gives
            // 29070 / 255 = 114, while red and blue stay 0.
            const QColor veiled(page.red() * 153 / 255, page.green() * 153 / 255, page.blue() * 153 / 255);
            // A summed channel difference of up to 6 leaves room for rounding in the blend.
            EXPECT_LE(std::abs(gap.red() - veiled.red()) + std::abs(gap.green() - veiled.green()) + std::abs(gap.blue() - veiled.blue()), 6)
                << gap.name().toStdString();
        }
        // Tapping the last action and settling removes the alert, so the next case presents onto a
        // screen with none.
        EXPECT_TRUE(h.tapAlertAction(c.actions.last()));
        h.settle();
        ASSERT_EQ(h.visibleAlert(), nullptr);
    }
}

TEST_F(Screen, BusyHUDCoversTheViewAndSwallowsTaps)
{
    auto* button = new Button(Rect{20, 200, 280, 44});
    button->setTitle(QStringLiteral("立即登录"));
    vc->view()->addSubview(button);
    int taps = 0;
    button->addTarget([&] { ++taps; });

    // Shown over the root view, dimmed, and set to remove itself when hidden; while it is up it
    // must fill the root's bounds and keep taps from the button beneath it.
    HUDView* hud = HUDView::showHUDAddedTo(vc->view(), true);
    hud->setLabelText(QStringLiteral("加载中..."));
    hud->setDimBackground(true);
    hud->setRemoveFromSuperViewOnHide(true);
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("加载中..."));
    EXPECT_EQ(hud->frame(), vc->view()->bounds());
    h.tap(button);
    EXPECT_EQ(taps, 0);
    h.screenshot(QStringLiteral("platform_hud_busy"));

    // Hiding returns true when a HUD was found; its text goes at once, but the view goes only
    // after the animation duration, after which the button takes taps again and a further hide
    // finds nothing.
    EXPECT_TRUE(HUDView::hideHUDForView(vc->view(), true));
    EXPECT_EQ(h.hudText(), QString());
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(HUDView::HUDForView(vc->view()), nullptr);
    h.tap(button);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(HUDView::hideHUDForView(vc->view(), true));
}

// A surface of its own in the window (a playing video's) is drawn over whatever the window
// paints there. A HUD whose box lies over one must be a surface of its own, above it and cut to
// its box, without turning the screens beside it into surfaces that would cover the picture; a
// toast still lets taps through there. Elsewhere, and when it dims, the HUD stays painted.
TEST_F(Screen, AHUDOverANativeSurfaceIsASurfaceOfItsOwnCutToItsBox)
{
    enum class Surface { None, UnderTheBox, InACorner };
    enum class Kind { Toast, Busy, Dimming };
    struct Case {
        const char* name;
        Surface surface;
        Kind kind;
        // Whether the HUD is expected to become a native surface of its own, seen as a nonzero
        // window id.
        bool own;
    };
    const Case cases[] = {
        {"a toast, no surface", Surface::None, Kind::Toast, false},
        {"a toast over a picture", Surface::UnderTheBox, Kind::Toast, true},
        {"a busy HUD over a picture", Surface::UnderTheBox, Kind::Busy, true},
        {"a dimming HUD over a picture", Surface::UnderTheBox, Kind::Dimming, false},
        {"a toast beside a small picture", Surface::InACorner, Kind::Toast, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The corner case is a 60 by 40 view at the top left; the others cover the whole screen
        // below the top 64 points.
        auto* picture = new View(c.surface == Surface::InACorner ? Rect{0, 64, 60, 40} : Rect{0, 64, 320, 504});
        vc->view()->addSubview(picture);
        QWindow* video = nullptr;
        if (c.surface != Surface::None) {
            // As a video widget holds its picture: a window of its own in a container.
            video = new QWindow;
            QWidget* container = QWidget::createWindowContainer(video, picture);
            // The container fills the picture view, so the native window covers exactly that
            // view's area.
            container->setGeometry(0, 0, int(picture->bounds().width()), int(picture->bounds().height()));
            container->show();
        }
        // A sibling strip across the top 64 points, one of the views beside the HUD that must stay
        // painted.
        auto* beside = new View(Rect{0, 0, 320, 64});
        vc->view()->addSubview(beside);
        h.settle();
        HUDView* hud = HUDView::showHUDAddedTo(vc->view(), true);
        hud->setLabelText(QStringLiteral("没有可用的声音设备，无法播放"));
        hud->setMode(HUDView::Mode::Text);
        hud->setDimBackground(c.kind == Kind::Dimming);
        // Only a toast takes no interaction, and only then must its own surface be flagged
        // transparent for input.
        hud->setUserInteractionEnabled(c.kind != Kind::Toast);
        hud->setRemoveFromSuperViewOnHide(true);
        h.settle();
        // internalWinId is nonzero only for a widget that has become a native surface, which must
        // match own in each case.
        EXPECT_EQ(hud->internalWinId() != 0, c.own);
        if (c.own) {
            // The mask's bounds are the HUD's box: not empty, inside the HUD, under half its area
            // and holding the label.
            const QRect box = hud->mask().boundingRect();
            EXPECT_FALSE(box.isEmpty());
            EXPECT_TRUE(hud->rect().contains(box));
            EXPECT_LT(box.width() * box.height(), hud->width() * hud->height() / 2);
            EXPECT_TRUE(box.contains(hud->label()->frame().toQt().toRect()));
            ASSERT_NE(hud->windowHandle(), nullptr);
            EXPECT_EQ(hud->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput), c.kind == Kind::Toast);
        } else {
            EXPECT_TRUE(hud->mask().isEmpty());
        }
        // No other widget in the window may have been made a native surface along the way.
        for (QWidget* w : h.window()->findChildren<QWidget*>()) {
            if (w != hud) {
                EXPECT_EQ(w->internalWinId(), 0u) << w->metaObject()->className() << " became a surface";
            }
        }
        // Hides without animation, removes both views and deletes the QWindow, so no HUD or
        // surface carries over into the next case.
        HUDView::hideHUDForView(vc->view(), false);
        beside->removeFromSuperview();
        picture->removeFromSuperview();
        delete video;
        h.settle();
    }
}

TEST_F(Screen, ToastHidesItselfAfterItsDelayAndHidingTakesTheFrontMostFirst)
{
    HUDView* busy = HUDView::showHUDAddedTo(vc->view(), true);
    busy->setLabelText(QStringLiteral("加载中..."));
    HUDView* toast = HUDView::showHUDAddedTo(vc->view(), true);
    toast->setMode(HUDView::Mode::CustomView);
    toast->setCustomView(new ImageView(Image::named(QStringLiteral("error.png"))));
    toast->setLabelText(QStringLiteral("网络异常"));
    toast->setRemoveFromSuperViewOnHide(true);
    // hide(true, 0.7) sets the toast to hide 0.7 s later: at 0.69 s its text still shows, and at
    // 0.70 s only the busy HUD's text remains.
    toast->hide(true, 0.7);
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
    h.screenshot(QStringLiteral("platform_hud_toast"));
    h.advance(0.69);
    EXPECT_EQ(h.hudText(), QStringLiteral("网络异常"));
    h.advance(0.01);
    // Once the toast's hiding animation has also passed, it has removed itself and one HUD is left
    // on the view.
    EXPECT_EQ(h.hudTexts(), QStringList({"加载中..."}));
    h.advance(HUDView::animationDuration);
    EXPECT_EQ(HUDView::allHUDsForView(vc->view()).size(), 1);
    // The hide without animation takes the remaining busy HUD at once, so no HUD text is left.
    HUDView::hideHUDForView(vc->view(), false);
    EXPECT_TRUE(h.hudTexts().isEmpty());
}

class FieldDelegate : public TextFieldDelegate {
public:
    // Records each ask and allows the change only when the resulting length is at most four: with
    // "abcd", inserting "e" gives 4 - 0 + 1 = 5 and is refused.
    bool textFieldShouldChangeCharactersInRange(TextField* f, int start, int length, const QString& text) override
    {
        asked.append({start, length, text});
        return f->text().size() - length + text.size() <= 4;   // at most four characters
    }
    bool textFieldShouldReturn(TextField*) override
    {
        ++returns;
        return true;
    }
    struct Ask {
        int start, length;
        QString text;
    };
    QList<Ask> asked;
    int returns = 0;
};

TEST_F(Screen, TypingAsksTheDelegateAndPostsChanges)
{
    auto* field = new TextField(Rect{20, 100, 280, 44});
    field->setPlaceholder(QStringLiteral("请输入密码"));
    vc->view()->addSubview(field);
    FieldDelegate delegate;
    field->setDelegate(&delegate);
    int changes = 0;
    QObject owner;
    // The field is given as the sender, so only this field's changes are counted.
    platform::NotificationCenter::defaultCenter().addObserver(
        &owner, TextField::TextDidChangeNotification, [&](const platform::Notification&) { ++changes; }, field);

    // Six characters typed one at a time make six asks; the fifth and sixth are refused, which
    // leaves "abcd" and four change notifications.
    h.typeText(field, QStringLiteral("abcdef"));
    EXPECT_EQ(field->text(), QStringLiteral("abcd"));
    ASSERT_EQ(delegate.asked.size(), 6);
    EXPECT_EQ(delegate.asked[2].start, 2);
    EXPECT_EQ(delegate.asked[2].text, QStringLiteral("c"));
    EXPECT_EQ(changes, 4);
    // Backspace asks to replace start 3, length 1 with nothing; 4 - 1 + 0 = 3 fits, so it is
    // allowed.
    h.pressBackspace(field);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    EXPECT_EQ(delegate.asked.last().start, 3);
    EXPECT_EQ(delegate.asked.last().length, 1);
    h.pressReturn(field);
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_TRUE(field->isFirstResponder());   // the return key alone does not end editing
    // Text set in code posts nothing.
    field->setText(QStringLiteral("xy"));
    // Five: the four typed characters and the backspace; setText added none.
    EXPECT_EQ(changes, 5);
    // Detached before the local delegate goes out of scope, so the field keeps no pointer to it.
    field->setDelegate(nullptr);
}

TEST_F(Screen, KeyboardFollowsFocusWithItsEndFrame)
{
    auto* field = new TextField(Rect{20, 100, 280, 44});
    vc->view()->addSubview(field);
    QList<QPair<QString, Rect>> seen;
    QObject owner;
    auto& nc = platform::NotificationCenter::defaultCenter();
    // Both the show and the hide notifications are recorded, each with the keyboard's end frame.
    for (const QString& name : {platform::Keyboard::WillShowNotification, platform::Keyboard::WillHideNotification})
        nc.addObserver(&owner, name, [&](const platform::Notification& n) {
            seen.append({n.name, platform::Keyboard::frameEnd(n)});
        });

    // Typing is on the computer's keyboard: nothing rises over the screen.
    h.tap(field);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].first, platform::Keyboard::WillShowNotification);
    // The end frame sits on the screen's bottom edge, y 568, with zero height, so no view has to
    // move.
    EXPECT_EQ(seen[0].second, Rect(0, 568, 320, 0));
    // Another field keeps the keyboard up.
    auto* other = new TextField(Rect{20, 160, 280, 44});
    vc->view()->addSubview(other);
    // Focus moving from one field to another posts no second show.
    h.tap(other);
    EXPECT_EQ(seen.size(), 1);
    // endEditing(true) resigns the field; the hide arrives after settling, with its end frame at y
    // 568.
    vc->view()->endEditing(true);
    h.settle();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].first, platform::Keyboard::WillHideNotification);
    EXPECT_EQ(seen[1].second.y(), 568);
    // Tests can drive it directly too, and simulate a phone's on-screen keyboard.
    platform::Keyboard::shared().setHeight(platform::Keyboard::onScreenHeight);
    platform::Keyboard::shared().show();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[2].second, Rect(0, 568 - 216, 320, 216));
    platform::Keyboard::shared().hide();
    EXPECT_EQ(seen.size(), 4);
}

TEST_F(Screen, ButtonShowsThePerStateValuesAndActsOnTouchUpInside)
{
    auto* b = new Button(Rect{20, 100, 100, 40});
    b->setTitle(QStringLiteral("鼓励"));
    // Only the title is given for Selected; colour and image are set for the normal state alone.
    b->setTitle(QStringLiteral("已鼓励"), ControlState::Selected);
    b->setTitleColor(QColor(0x79, 0x8b, 0x9a));
    b->setImage(Image::named(QStringLiteral("workmanager_image_ encourage")));
    vc->view()->addSubview(b);
    EXPECT_EQ(b->currentTitle(), QStringLiteral("鼓励"));
    b->setSelected(true);
    EXPECT_EQ(b->currentTitle(), QStringLiteral("已鼓励"));
    // Without its own colour the selected state takes the normal one.
    EXPECT_EQ(b->currentTitleColor(), QColor(0x79, 0x8b, 0x9a));

    QStringList events;
    b->addTarget([&] { events << "down"; }, ControlEvent::TouchDown);
    b->addTarget([&] { events << "up"; }, ControlEvent::TouchUpInside);
    h.tap(b);
    EXPECT_EQ(events, QStringList({"down", "up"}));
    // A press that slides far away and ends there is no tap.
    events.clear();
    // The drag starts at the button's centre and ends at (300, 500), far outside its 100 by 40
    // frame, so touch down fires and touch up inside does not.
    h.drag(b->frameInWindow().center(), {300, 500});
    EXPECT_EQ(events, QStringList({"down"}));
    // While disabled, a tap fires neither event.
    b->setEnabled(false);
    h.tap(b);
    EXPECT_EQ(events, QStringList({"down"}));
}

TEST_F(Screen, SwitchFlipsAndReportsTheChange)
{
    auto* s = new Switch(Rect{200, 100, 0, 0});
    vc->view()->addSubview(s);
    // Created with zero size, the switch takes its own fixed size of 51 by 31.
    EXPECT_EQ(s->frame().size, Size(51, 31));
    int changes = 0;
    s->addTarget([&] { ++changes; }, ControlEvent::ValueChanged);
    h.tap(s);
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(changes, 1);
    // Setting the value in code posts no value change; only a tap does.
    s->setOn(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(Screen, GesturesRecognizeWhileAttachedOnly)
{
    auto* area = new View(Rect{0, 100, 320, 300});
    vc->view()->addSubview(area);
    auto* inner = new View(Rect{10, 10, 100, 100});   // touches on subviews reach the recognizer too
    area->addSubview(inner);
    int taps = 0, longPresses = 0;
    QList<GestureRecognizer::State> panStates;
    auto* tap = new TapGestureRecognizer([&](GestureRecognizer*) { ++taps; });
    Strong<GestureRecognizer> keepTap(tap);   // held, so that it can be attached again
    auto* pan = new PanGestureRecognizer([&](GestureRecognizer* g) { panStates << g->state(); });
    auto* press = new LongPressGestureRecognizer([&](GestureRecognizer* g) {
        if (g->state() == GestureRecognizer::State::Began)
            ++longPresses;
    });
    area->addGestureRecognizer(tap);
    area->addGestureRecognizer(pan);
    area->addGestureRecognizer(press);
    area->addGestureRecognizer(tap);   // twice is once
    EXPECT_EQ(area->gestureRecognizers().size(), 3);

    h.tap(inner);
    EXPECT_EQ(taps, 1);
    // Held for 0.6 s over the inner view, it begins exactly one long press.
    h.longPress(inner, 0.6);
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(taps, 1);   // a recognized long press leaves no tap behind
    // From (50, 200) to (250, 220), within the area's window span of y 100 to 400, the pan reports
    // Began first and Ended last.
    h.drag({50, 200}, {250, 220});
    ASSERT_FALSE(panStates.isEmpty());
    EXPECT_EQ(panStates.first(), GestureRecognizer::State::Began);
    EXPECT_EQ(panStates.last(), GestureRecognizer::State::Ended);

    // Removing the same recognizer twice is harmless; once it is detached, taps no longer reach
    // it.
    area->removeGestureRecognizer(tap);
    area->removeGestureRecognizer(tap);
    h.tap(inner);
    EXPECT_EQ(taps, 1);
    area->addGestureRecognizer(tap);   // the same recognizer, attached again
    h.tap(inner);
    EXPECT_EQ(taps, 2);
}

TEST_F(Screen, ATapRecognizerAroundAButtonLeavesTheButtonItsTap)
{
    auto* area = new View(Rect{0, 100, 320, 300});
    vc->view()->addSubview(area);
    auto* b = new Button(Rect{10, 10, 100, 40});
    area->addSubview(b);
    int areaTaps = 0, buttonTaps = 0;
    area->addGestureRecognizer(new TapGestureRecognizer([&](GestureRecognizer*) { ++areaTaps; }));
    b->addTarget([&] { ++buttonTaps; });
    // The tap on the button goes to the button alone, not to the area's recognizer around it.
    h.tap(b);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(areaTaps, 0);
    // (200, 300) lies in the area but outside the button, which sits at (10, 110) sized 100 by 40
    // in the window, so only the area's recognizer fires.
    h.tapAt({200, 300});
    EXPECT_EQ(areaTaps, 1);
    // A tap into a text view inside places the caret; the area's tap (say, one that ends
    // editing) does not fire.
    auto* tv = new TextView(Rect{10, 100, 200, 80});
    area->addSubview(tv);
    h.tap(tv);
    EXPECT_EQ(areaTaps, 1);
    EXPECT_TRUE(tv->isFirstResponder());
}

TEST_F(Screen, LabelSizesToItsText)
{
    auto* l = new Label(Rect{0, 0, 0, 0});
    l->setFont(Font::systemFont(15));
    l->setText(QStringLiteral("暂无通知"));
    l->sizeToFit();
    // Four CJK characters are four ems wide in the app's font.
    EXPECT_NEAR(l->width(), 60, 1.5);
    EXPECT_GT(l->height(), 15);
    // numberOfLines 0 allows any number of lines; at width 100 the long text must wrap to a height
    // above three times the 15-point font size.
    l->setNumberOfLines(0);
    l->setText(QStringLiteral("很长的一段文字，需要换行显示在多行之中，直到全部显示出来为止"));
    const Size s = l->sizeThatFits({100, 0});
    EXPECT_LE(s.width, 100);
    EXPECT_GT(s.height, 3 * 15);
}

// What a label shows of a text too long for it follows its line break mode: the end, the start
// or the middle cut with "…" (a file name's extension kept whole); a text that fits shows whole.
TEST_F(Screen, ALabelShowsTheTextItsLineBreakModeKeeps)
{
    const QString text = QStringLiteral("一二三四五六七八九十.ppt");
    struct Case {
        const char* name;
        LineBreakMode mode;
        double width;
        QString starts;
        QString ends;
        QString text = {};   // the text above when empty
    };
    const QList<Case> cases{
        {"tail", LineBreakMode::ByTruncatingTail, 80, QStringLiteral("一二"), QStringLiteral("…")},
        {"head", LineBreakMode::ByTruncatingHead, 80, QStringLiteral("…"), QStringLiteral("十.ppt")},
        {"middle", LineBreakMode::ByTruncatingMiddle, 80, QStringLiteral("一"), QStringLiteral("十.ppt")},
        {"middle, a long extension kept whole", LineBreakMode::ByTruncatingMiddle, 80, QStringLiteral("一"), QStringLiteral(".docx"),
         QStringLiteral("一二三四五六七八.docx")},
        {"middle, no extension", LineBreakMode::ByTruncatingMiddle, 80, QStringLiteral("一二"), QStringLiteral("九十"),
         QStringLiteral("一二三四五六七八九十")},
        {"fits", LineBreakMode::ByTruncatingMiddle, 300, text, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString full = c.text.isEmpty() ? text : c.text;
        // Each case makes a fresh label inside the root view, at the case's width and 20 points
        // high.
        auto* l = new Label(Rect{0, 0, c.width, 20}, vc->view());
        l->setFont(Font::systemFont(12));
        l->setLineBreakMode(c.mode);
        l->setText(full);
        const QString shown = l->shownText();
        EXPECT_TRUE(shown.startsWith(c.starts)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.ends)) << shown.toStdString();
        // Only the 80-point cases have to cut the text, so only they show the ellipsis; at 300
        // points the text shows whole.
        EXPECT_EQ(shown.contains(u'…'), c.width < 300) << shown.toStdString();
        // The label's natural width exceeds its own exactly when the shown text differs from the
        // full text.
        EXPECT_EQ(l->sizeThatFits({1e6, 0}).width > c.width, shown != full);
        // What is shown fits the label.
        EXPECT_LE(QFontMetricsF(l->font()).horizontalAdvance(shown), c.width);
    }
}

class EndsEditingOnTouch : public ViewController {
public:
    // Counts each touch that reaches the screen's controller and ends any editing in its view.
    bool touchesBegan(Point) override
    {
        ++touches;
        view()->endEditing(true);
        return true;
    }
    int touches = 0;
};

TEST(ScreenTouches, ATouchNoViewTookReachesTheScreenWhichEndsEditing)
{
    zvtest::ScreenHarness h({320, 568});
    auto* vc = new EndsEditingOnTouch();
    h.open(vc);
    auto* field = new TextField(Rect{20, 100, 280, 44});
    vc->view()->addSubview(field);
    auto* plain = new View(Rect{0, 300, 320, 100});   // a plain view passes the touch up
    vc->view()->addSubview(plain);
    h.tap(field);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(platform::Keyboard::shared().isVisible());
    // The tap on the plain view passes up to the controller, which resigns the field, and the
    // keyboard goes away with it.
    h.tap(plain);
    EXPECT_EQ(vc->touches, 1);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(platform::Keyboard::shared().isVisible());
}

class Counter : public TextViewDelegate {
public:
    void textViewDidChange(TextView*) override { ++changes; }
    // Refuses the text "!" only, so typing "ab!c" keeps "abc" and counts three changes; setText in
    // code counts none.
    bool textViewShouldChangeTextInRange(TextView*, int, int, const QString& text) override { return text != u"!"; }
    int changes = 0;
};

TEST_F(Screen, TextViewTypingTellsTheDelegate)
{
    auto* tv = new TextView(Rect{10, 10, 300, 120});
    tv->setFont(Font::systemFont(15));
    vc->view()->addSubview(tv);
    Counter counter;
    tv->setDelegate(&counter);
    h.typeText(tv, QStringLiteral("ab!c"));
    EXPECT_EQ(tv->text(), QStringLiteral("abc"));
    EXPECT_EQ(counter.changes, 3);
    tv->setText(QStringLiteral("preset"));
    EXPECT_EQ(counter.changes, 3);
    tv->setDelegate(nullptr);
}

TEST_F(Screen, ChineseIsTypedOneCharacterAtATime)
{
    auto* field = new TextField(Rect{20, 100, 280, 44});
    vc->view()->addSubview(field);
    FieldDelegate delegate;
    field->setDelegate(&delegate);
    h.typeText(field, QStringLiteral("你好"));   // the delegate lets four characters in
    EXPECT_EQ(field->text(), QStringLiteral("你好"));
    // Two asks, one per character; the second asks for position 1 with "好".
    ASSERT_EQ(delegate.asked.size(), 2);
    EXPECT_EQ(delegate.asked[1].start, 1);
    EXPECT_EQ(delegate.asked[1].text, QStringLiteral("好"));
    field->setDelegate(nullptr);

    auto* tv = new TextView(Rect{10, 200, 300, 120});
    vc->view()->addSubview(tv);
    // A newline and Latin letters mixed in must come through unchanged.
    h.typeText(tv, QStringLiteral("作业\n已交 ok"));
    EXPECT_EQ(tv->text(), QStringLiteral("作业\n已交 ok"));
}

TEST_F(Screen, ActivityIndicatorHidesWhenStopped)
{
    auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
    vc->view()->addSubview(spinner);
    // Hidden until it starts animating, and hidden again once it is stopped.
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    h.advance(1);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
}

} // namespace
