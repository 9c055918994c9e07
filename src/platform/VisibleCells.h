#pragma once
#include "IndexPath.h"

#include <QList>

#include <algorithm>
#include <map>
#include <vector>

namespace ui {

// The cells a list shows now, by index path, as the table and the collection keep them. A map
// (and not a hash) because the lists walk it in order and look paths up by binary search.
template <class Cell>
class VisibleCells : public std::map<IndexPath, Cell*> {
public:
    Cell* at(const IndexPath& p) const
    {
        auto it = this->find(p);
        return it == this->end() ? nullptr : it->second;
    }
    QList<Cell*> cells() const
    {
        QList<Cell*> out;
        for (const auto& entry : *this)
            out.append(entry.second);
        return out;
    }
    QList<IndexPath> paths() const
    {
        QList<IndexPath> out;
        for (const auto& entry : *this)
            out.append(entry.first);
        return out;
    }
    IndexPath pathOf(const Cell* cell) const
    {
        for (const auto& entry : *this)
            if (entry.second == cell)
                return entry.first;
        return {-1, -1};
    }
    // A cell destroyed while on screen must not be handed out again.
    void forget(const Cell* cell)
    {
        for (auto it = this->begin(); it != this->end(); ++it)
            if (it->second == cell) {
                this->erase(it);
                return;
            }
    }
    // Takes off every cell whose path is not in `shown` (sorted), calling recycle(cell, path) after
    // each has left the map, so that a recycle that calls back into the list finds it consistent.
    template <class Recycle>
    void dropAllBut(const std::vector<IndexPath>& shown, Recycle&& recycle)
    {
        for (auto it = this->begin(); it != this->end();) {
            if (!std::binary_search(shown.begin(), shown.end(), it->first)) {
                Cell* cell = it->second;
                const IndexPath gone = it->first;
                it = this->erase(it);
                recycle(cell, gone);
            } else {
                ++it;
            }
        }
    }
};

} // namespace ui
