#include "ZVListPlace.h"

#include "IndexPath.h"
#include "TableView.h"

#include <algorithm>

QString ZVListPlace::keyOf(const std::shared_ptr<ZVWork>& work)
{
    return work ? work->taskType() + QLatin1Char('/') + work->taskId() : QString();
}

ZVListPlace ZVListPlace::of(const ui::TableView* table, const QList<std::shared_ptr<ZVWork>>& works)
{
    ZVListPlace place;
    const double y = table->contentOffset().y;
    place.m_atTop = y <= table->minimumContentOffset().y;
    QList<ui::IndexPath> rows = table->indexPathsForVisibleRows();
    std::sort(rows.begin(), rows.end(), [](const ui::IndexPath& a, const ui::IndexPath& b) { return a.row < b.row; });
    for (const ui::IndexPath& p : std::as_const(rows)) {
        if (p.row < 0 || p.row >= works.size() || !works[p.row])
            continue;
        const ui::Rect r = table->rectForRowAtIndexPath(p);
        // The first card whose bottom is below the top edge: the one the eye is on.
        if (r.maxY() <= y)
            continue;
        place.m_key = keyOf(works[p.row]);
        place.m_past = y - r.y();
        break;
    }
    return place;
}

void ZVListPlace::restore(ui::TableView* table, const QList<std::shared_ptr<ZVWork>>& works) const
{
    // A finger on the list moves it itself.
    if (table->isDragging())
        return;
    const double top = table->minimumContentOffset().y, bottom = std::max(top, table->maximumContentOffset().y);
    double y = table->contentOffset().y;
    if (m_atTop) {
        y = top;
    } else if (!m_key.isEmpty()) {
        for (qsizetype row = 0; row < works.size(); ++row) {
            if (keyOf(works[row]) == m_key) {
                y = table->rectForRowAtIndexPath(ui::IndexPath(int(row), 0)).y() + m_past;
                break;
            }
        }
    }
    table->setContentOffset({table->contentOffset().x, std::clamp(y, top, bottom)});
}
