#pragma once
// Where the rows of a list lie in the window, by what they show, so that a test can hold that a
// list loaded anew left the rows the user reads where they were.
#include "TableView.h"
#include "TableViewCell.h"

#include <QHash>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace zvtest {

// The top of each row the list shows in view, in window points, by `key` of its row.
inline QHash<QString, double> rowTopsInView(const ui::TableView* table, const std::function<QString(int row)>& key)
{
    QHash<QString, double> tops;
    const ui::Rect list = table->frameInWindow();
    for (ui::TableViewCell* cell : table->visibleCells()) {
        const ui::Rect r = cell->frameInWindow();
        if (r.maxY() > list.minY() && r.minY() < list.maxY())
            tops.insert(key(table->indexPathForCell(cell).row), r.y());
    }
    return tops;
}

// Each row still listed (`rowOf` gives -1 for one that is not) shows where it was.
inline void expectRowsWhereTheyWere(const ui::TableView* table, const QHash<QString, double>& tops,
                                    const std::function<int(const QString& key)>& rowOf)
{
    for (auto it = tops.begin(); it != tops.end(); ++it) {
        const int row = rowOf(it.key());
        if (row < 0)
            continue;
        const ui::TableViewCell* cell = table->cellForRowAtIndexPath({row, 0});
        ASSERT_NE(cell, nullptr) << it.key().toStdString() << " has left the view";
        EXPECT_DOUBLE_EQ(cell->frameInWindow().y(), it.value()) << it.key().toStdString();
    }
}

} // namespace zvtest
