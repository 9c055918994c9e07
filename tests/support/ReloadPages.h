#pragma once
// The page a failed load lays where a list or a page would be, as the user meets it: found in the
// window by what it is, so that one table of cases can drive every screen that lays one.
#include "Label.h"
#include "ScreenHarness.h"
#include "View.h"
#include "TestSupport.h"
#include "Window.h"
#include "ZVReloadPageView.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace zvtest {

// The ways a user tries a failed load again: a tap on the page, a pull-down on the list that holds
// it, the screen's tab chosen again, or another tab and back.
enum class Retry { Tap, PullDown, TabAgain, OtherTabAndBack };

// What a test's trace calls the way.
inline const char* retryName(Retry retry)
{
    switch (retry) {
    case Retry::Tap: return "a tap";
    case Retry::PullDown: return "a pull-down";
    case Retry::TabAgain: return "the tab chosen again";
    case Retry::OtherTabAndBack: return "the other tab and back";
    }
    return "";
}

// Whether some of the view shows through every view it lies in: a view clips what it holds, so
// a page in a list scrolled out of its pager (a tab not shown) is out of sight.
inline bool showsThroughItsSuperviews(const ui::View* view)
{
    QRectF seen = view->frameInWindow().toQt();
    for (const ui::View* holder = view->superview(); holder && !seen.isEmpty(); holder = holder->superview())
        seen = seen.intersected(holder->frameInWindow().toQt());
    return !seen.isEmpty();
}

// The layout of what `root` shows: one line per view shown in it, depth first, with its place
// among its superview's subviews, its class, its frame and its scroll offset (a hidden view and
// what it holds are left out), so that a page tried again after a failed load can be held to the
// layout of a first load.
inline QStringList shownFrameTree(const ui::View* root, const QString& place = QStringLiteral("0"))
{
    if (!root || root->isHidden() || root->alpha() <= 0)
        return {};
    const ui::Rect f = root->frame();
    const ui::Point offset = root->bounds().origin;
    QStringList lines{QStringLiteral("%1 %2 (%3, %4, %5 x %6) +(%7, %8)")
                          .arg(place, QLatin1String(root->metaObject()->className()))
                          .arg(f.x(), 0, 'f', 1)
                          .arg(f.y(), 0, 'f', 1)
                          .arg(f.width(), 0, 'f', 1)
                          .arg(f.height(), 0, 'f', 1)
                          .arg(offset.x, 0, 'f', 1)
                          .arg(offset.y, 0, 'f', 1)};
    const QList<ui::View*> subviews = root->subviews();
    for (qsizetype i = 0; i < subviews.size(); ++i)
        lines += shownFrameTree(subviews[i], place + u'.' + QString::number(i));
    return lines;
}

// The failed-load page the user sees in the window, or nothing.
inline ZVReloadPageView* shownReloadPage(const ScreenHarness& h)
{
    for (ZVReloadPageView* page : h.window()->findChildren<ZVReloadPageView*>())
        if (page->isShown() && page->isVisibleOnScreen() && showsThroughItsSuperviews(page))
            return page;
    return nullptr;
}

// The reason the shown page gives, or an empty text when none shows.
inline QString shownReloadReason(const ScreenHarness& h)
{
    ZVReloadPageView* page = shownReloadPage(h);
    return page ? page->titleLabel()->text() : QString();
}

// A tap on the shown page well below its words: the whole page takes it. False when no page shows.
inline bool tapShownReloadPage(ScreenHarness& h)
{
    ZVReloadPageView* page = shownReloadPage(h);
    if (!page)
        return false;
    const ui::Rect r = page->frameInWindow();
    return h.tapAt({r.midX(), r.minY() + 100});
}

// A finger's pull-down from the middle of the view, far enough for a list's refresh header.
inline void pullDownOn(ScreenHarness& h, const ui::View* view)
{
    const ui::Rect r = view->frameInWindow();
    const ui::Point from{r.midX(), r.minY() + 20};
    h.drag(from, {from.x, from.y + 150}, 12);
}

// Tries the shown failed load again `retry`'s way: a tap on the page, a pull-down on the list
// `pulled` gives, or `tabAgain` (told whether to go to another tab first).
inline void tryAgain(ScreenHarness& h, Retry retry, const std::function<ui::View*()>& pulled,
                     const std::function<void(bool viaOtherTab)>& tabAgain = {})
{
    switch (retry) {
    case Retry::Tap:
        ASSERT_TRUE(tapShownReloadPage(h));
        break;
    case Retry::PullDown:
        pullDownOn(h, pulled());
        break;
    case Retry::TabAgain:
    case Retry::OtherTabAndBack:
        ASSERT_TRUE(tabAgain);
        ASSERT_NO_FATAL_FAILURE(tabAgain(retry == Retry::OtherTabAndBack));
        break;
    }
}

// Tries the shown failed load again `retry`'s way: the page goes at once, the try showing that it
// loads in its place; then moves the clock until `answered` (the try's answer handled, and what it
// shows). False when the try could not be made or its answer never came.
inline bool triedAgain(ScreenHarness& h, Retry retry, const std::function<ui::View*()>& pulled,
                       const std::function<void(bool viaOtherTab)>& tabAgain, const std::function<bool()>& answered)
{
    tryAgain(h, retry, pulled, tabAgain);
    if (::testing::Test::HasFatalFailure())
        return false;
    h.settle();
    EXPECT_EQ(shownReloadPage(h), nullptr) << "the page stays while the try is under way";
    return waitUntil([&] {
        h.advance(0.5);
        return answered();
    });
}

} // namespace zvtest
