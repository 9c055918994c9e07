#include "RefreshLogic.h"

#include <gtest/gtest.h>

using ui::RefreshFooterLogic;
using ui::RefreshHeaderLogic;
using ui::RefreshState;

namespace {
struct PullCase {
    std::vector<double> pulls;   // successive pull distances while dragging
    bool refreshes;
};
} // namespace

TEST(RefreshHeaderLogic, ReleaseRefreshesOnlyPastTheTriggerDistance)
{
    const PullCase cases[] = {
        {{10, 30}, false},
        {{20, 50}, true},
        {{50, 10}, false},   // pulled far, then pushed back before letting go
        {{44}, true},
        {{60, 45}, true},
    };
    for (const auto& c : cases) {
        RefreshHeaderLogic header(44);
        const double resting = -64;   // a list under a 64-point top inset
        for (double pull : c.pulls)
            header.scrolled(resting - pull, resting, true);
        EXPECT_EQ(header.released(), c.refreshes) << c.pulls.back();
        EXPECT_EQ(header.state() == RefreshState::Refreshing, c.refreshes);
    }
}

TEST(RefreshHeaderLogic, ScrollingWithoutAFingerNeverArms)
{
    RefreshHeaderLogic header(44);
    header.scrolled(-80, 0, false);   // a bounce overshooting the top
    EXPECT_FALSE(header.released());
}

TEST(RefreshHeaderLogic, OffScreenBeginWaitsUntilShownAndRefreshingIgnoresPulls)
{
    RefreshHeaderLogic header(44);
    EXPECT_FALSE(header.begin(false));
    EXPECT_EQ(header.state(), RefreshState::WillRefresh);
    EXPECT_TRUE(header.shown());
    EXPECT_FALSE(header.shown());
    header.scrolled(-100, 0, true);
    EXPECT_FALSE(header.released());
    EXPECT_FALSE(header.begin(true));
    header.end();
    EXPECT_TRUE(header.begin(true));
}

TEST(RefreshFooterLogic, LoadsOnceAtTheEndAndNotAgainWhileLoading)
{
    RefreshFooterLogic footer(44);
    RefreshFooterLogic::Geometry g{0, 568, 2000, 0, 0};
    EXPECT_FALSE(footer.scrolled(g));
    g.offsetY = 2000 - 568 + 20;   // footer half in view
    EXPECT_FALSE(footer.scrolled(g));
    g.offsetY = 2000 - 568 + 44;   // footer fully in view
    EXPECT_TRUE(footer.scrolled(g));
    g.offsetY += 10;
    EXPECT_FALSE(footer.scrolled(g));
    EXPECT_FALSE(footer.released(g));
    EXPECT_FALSE(footer.begin());
    footer.end();
    EXPECT_FALSE(footer.scrolled(g));   // still at the end: waits for the list to move away
    g.offsetY = 1000;
    EXPECT_FALSE(footer.scrolled(g));
    g.offsetY = 2000 - 568 + 44;
    EXPECT_TRUE(footer.scrolled(g));
}

TEST(RefreshFooterLogic, NoMoreDataLoadsNothingUntilReset)
{
    RefreshFooterLogic footer(44);
    RefreshFooterLogic::Geometry end{2000 - 568 + 44, 568, 2000, 0, 0};
    EXPECT_TRUE(footer.scrolled(end));
    footer.endWithNoMoreData();
    footer.end();
    EXPECT_EQ(footer.state(), RefreshState::NoMoreData);
    EXPECT_TRUE(footer.dragBegan() == false && !footer.scrolled(end));
    EXPECT_FALSE(footer.begin());
    footer.resetNoMoreData();
    EXPECT_TRUE(footer.scrolled(end));
}

TEST(RefreshFooterLogic, AShortListLoadsWhenPushedUpAndReleased)
{
    RefreshFooterLogic footer(44);
    RefreshFooterLogic::Geometry g{0, 568, 200, 0, 0};
    EXPECT_FALSE(footer.scrolled(g));
    EXPECT_FALSE(footer.released(g));    // a touch without movement
    g.offsetY = -30;
    EXPECT_FALSE(footer.released(g));    // a pull down is the header's
    g.offsetY = 25;
    EXPECT_TRUE(footer.released(g));
}

// The idle footer offers more only under a list longer than its view: a shorter one shows its
// end, and may be all there is.
TEST(RefreshFooterLogic, OnlyAListLongerThanItsViewIsOfferedMore)
{
    const struct {
        const char* what;
        double contentHeight;
        double insetTop;
        RefreshState state;
        bool offers;
    } cases[] = {
        {"one row", 100, 0, RefreshState::Idle, false},
        {"exactly the view", 568, 0, RefreshState::Idle, false},
        {"a header inset takes it past the view", 540, 40, RefreshState::Idle, true},
        {"longer than the view", 2000, 0, RefreshState::Idle, true},
        {"loading", 2000, 0, RefreshState::Refreshing, false},
        {"the end was seen", 2000, 0, RefreshState::NoMoreData, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefreshFooterLogic footer(44);
        if (c.state == RefreshState::Refreshing)
            footer.begin();
        else if (c.state == RefreshState::NoMoreData)
            footer.endWithNoMoreData();
        EXPECT_EQ(footer.offersMore({0, 568, c.contentHeight, c.insetTop, 0}), c.offers);
    }
}
