// The page a failed load lays inside a list: the list's own pull-down still reaches it, and a tap
// on it asks again.
#include "RefreshHeader.h"
#include "ReloadPages.h"
#include "TableView.h"
#include "WidgetScreen.h"

using namespace ui;

namespace {

class EmptyList : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView*, int) override { return 0; }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override { return nullptr; }
};

class ZVReloadPageViewTest : public zvtest::WidgetScreen {
protected:
    void SetUp() override
    {
        WidgetScreen::SetUp();
        table = new TableView(screenView()->bounds());
        table->setDataSource(&rows);
        table->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([this] { ++pulls; }));
        screenView()->addSubview(table);
        page = new ZVReloadPageView([this] { ++taps; });
        page->showIn(table, QStringLiteral("网络异常"), 0);
        h.settle();
    }

    EmptyList rows;
    TableView* table = nullptr;
    ZVReloadPageView* page = nullptr;
    int pulls = 0, taps = 0;
};

} // namespace

TEST_F(ZVReloadPageViewTest, ShowsTheReasonAndTheWayToTryAgain)
{
    EXPECT_EQ(zvtest::shownReloadPage(h), page);
    EXPECT_EQ(zvtest::shownReloadReason(h), QStringLiteral("网络异常"));
    EXPECT_TRUE(h.hasText(QStringLiteral("点击重新加载")));
    // It reaches down to the list's bottom, so a tap anywhere below the text asks again.
    EXPECT_DOUBLE_EQ(page->frameInWindow().maxY(), table->frameInWindow().maxY());
}

TEST_F(ZVReloadPageViewTest, ATapLowOnThePageAsksAgainAndAPullDownRefreshesTheList)
{
    const Rect r = page->frameInWindow();
    ASSERT_TRUE(h.tapAt({r.midX(), r.maxY() - 20}));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(pulls, 0);

    zvtest::pullDownOn(h, page);
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(table->refreshHeader()->state(), RefreshState::Refreshing);

    page->dismiss();
    EXPECT_EQ(zvtest::shownReloadPage(h), nullptr);
    EXPECT_FALSE(h.hasText(QStringLiteral("点击重新加载")));
}
