/*
 * Records where a card list is read: the visible cards' task keys, each with its distance past the
 * list's top edge. After a reload, the offset is put back at the top of the first recorded card
 * still listed, plus that distance. Rows are matched to works by index.
 */
#include "ZVListPlace.h"

#include "IndexPath.h"
#include "TableView.h"
#include "ZVWorkCardTable.h"

#include <algorithm>

ZVListPlace ZVListPlace::of(const ui::TableView* table, const QList<std::shared_ptr<ZVWork>>& works)
{
    ZVListPlace place;
    const double y = table->contentOffset().y;
    place.m_atTop = y <= table->minimumContentOffset().y;
    QList<ui::IndexPath> rows = table->indexPathsForVisibleRows();
    // Sorting by row keeps the cards top first, so restore tries the topmost card before the
    // others.
    std::sort(rows.begin(), rows.end(), [](const ui::IndexPath& a, const ui::IndexPath& b) { return a.row < b.row; });
    for (const ui::IndexPath& p : std::as_const(rows)) {
        // Rows outside the list or without a work are skipped, so the works index stays valid.
        if (p.row < 0 || p.row >= works.size() || !works[p.row])
            continue;
        const ui::Rect r = table->rectForRowAtIndexPath(p);
        // From the first card whose bottom is below the top edge: the one the eye is on.
        if (r.maxY() > y)
            place.m_cards.append({ZVWorkCardTable::taskKey(works[p.row]), y - r.y()});
    }
    return place;
}

void ZVListPlace::restore(ui::TableView* table, const QList<std::shared_ptr<ZVWork>>& works) const
{
    // A finger on the list moves it itself.
    if (table->isDragging())
        return;
    // bottom is never above top, so the clamp still has a valid range when the content is shorter
    // than the table.
    const double top = table->minimumContentOffset().y, bottom = std::max(top, table->maximumContentOffset().y);
    double y = table->contentOffset().y;
    if (m_atTop)
        y = top;
    for (qsizetype i = 0; !m_atTop && i < m_cards.size(); ++i) {
        const auto listed = std::find_if(works.begin(), works.end(), [&](const auto& w) { return ZVWorkCardTable::taskKey(w) == m_cards[i].key; });
        if (listed != works.end()) {
            // A card recorded 30 past its top that now starts at y 500 brings the offset to 530.
            y = table->rectForRowAtIndexPath(ui::IndexPath(int(listed - works.begin()), 0)).y() + m_cards[i].past;
            break;
        }
    }
    table->setContentOffset({table->contentOffset().x, std::clamp(y, top, bottom)});
}
