#pragma once
// A list dragged as a finger drags it, until what the test looks for is where a thumb reaches it.
#include "TableView.h"
#include "View.h"

#include <algorithm>
#include <functional>

namespace zvtest {

// Drags the table, in short strokes of a finger (`drag` moves one from a point to another and lets
// the list come to rest), until `view()` lies in its upper half with room under it. `view()` is
// that view while its row has a cell, else nothing; `row()` the row it belongs to, or -1 when the
// list has none. False when the row is gone or the view never gets there.
inline bool dragIntoUpperHalf(ui::TableView* table, const std::function<int()>& row, const std::function<ui::View*()>& view,
                              const std::function<void(ui::Point, ui::Point)>& drag)
{
    const ui::Rect t = table->frameInWindow();
    const double low = t.minY() + 30, high = t.minY() + t.height() / 2;
    for (int i = 0; i < 30; ++i) {
        const int r = row();
        if (r < 0)
            return false;
        ui::View* v = view();
        const bool shown = v && v->isVisibleOnScreen();
        const double y = shown ? v->frameInWindow().midY() : table->rectForRowAtIndexPath({r, 0}).midY() - table->contentOffset().y + t.minY();
        if (shown && y >= low && y <= high)
            return true;
        const double move = std::clamp(y - (low + high) / 2, -120.0, 120.0);
        drag({t.midX(), t.midY() + move / 2}, {t.midX(), t.midY() - move / 2});
    }
    return false;
}

} // namespace zvtest
