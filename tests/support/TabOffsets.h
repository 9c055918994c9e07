#pragma once
// Tabs that share one table: each opens at its top the first time, and afterwards where that
// tab itself was left, never where another tab was scrolled to.
#include "ColumnTab.h"
#include "RefreshHeader.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace zvtest {

// Ten cards of homework for a tab's first page, newest first; the ids begin with `first`.
inline QJsonObject longPageOfWorks(const QString& first)
{
    QJsonArray works;
    for (int i = 0; i < 10; ++i)
        works.append(QJsonObject{{"workId", first + QString::number(i)},
                                 {"taskId", first + QString::number(i)},
                                 {"workType", "4"},
                                 {"taskType", "4"},
                                 {"context", QStringLiteral("作业%1").arg(i)},
                                 {"content", QStringLiteral("作业%1").arg(i)},
                                 {"userId", "10001"},
                                 {"userName", "王老师"},
                                 {"publishTime", QString::number(1490000000000 - i * 1000)}});
    return {{"state", "1"}, {"works", works}};
}

// Drags the table's rows up by about that distance and lets them come to rest; where they rest.
inline double scrollTableBy(ScreenHarness& h, ui::TableView* table, double distance)
{
    const ui::Point centre = table->frameInWindow().center();
    h.drag({centre.x, centre.y + distance / 2}, {centre.x, centre.y - distance / 2});
    h.advance(2);
    return table->contentOffset().y;
}

// Tabs `a` and `b`, empty until shown, each load a long page (`queueLongPage` queues one for
// the next load) and are scrolled by different lengths; then the tabs are visited in turn.
inline void expectTabsOpenWhereTheyWereLeft(ScreenHarness& h, ColumnTab* tabs, ui::TableView* table, int a, int b,
                                            const std::function<void()>& queueLongPage)
{
    const auto showTab = [&](int tab) {
        h.tap(tabs->buttons()[tab]);
        ASSERT_TRUE(waitUntil([&] { return !table->refreshHeader()->isRefreshing(); }));
        h.advance(1);
    };
    const int first = tabs->selectedIndex();
    const double top = table->minimumContentOffset().y;
    queueLongPage();
    ASSERT_NO_FATAL_FAILURE(showTab(a));
    const double aLeft = scrollTableBy(h, table, 300);
    ASSERT_GT(aLeft, top + 100);

    queueLongPage();
    ASSERT_NO_FATAL_FAILURE(showTab(b));
    EXPECT_EQ(table->contentOffset().y, top) << "a tab shown the first time opens at its top";
    const double bLeft = scrollTableBy(h, table, 150);
    ASSERT_GT(bLeft, top + 50);
    ASSERT_NE(bLeft, aLeft);

    for (const auto& [tab, left] : {std::pair{a, aLeft}, std::pair{b, bLeft}, std::pair{first, top}}) {
        SCOPED_TRACE(tab);
        ASSERT_NO_FATAL_FAILURE(showTab(tab));
        EXPECT_EQ(table->contentOffset().y, left) << "the tab opens where it was left";
    }
}

} // namespace zvtest
