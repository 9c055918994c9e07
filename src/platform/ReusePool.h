#pragma once
#include <QHash>
#include <QList>
#include <QString>

namespace ui {

// Cells that left the screen, by reuse identifier, waiting to show another row. The pool
// does not own them: they stay (hidden) in their list view.
template <class Cell>
class ReusePool {
public:
    // False when that identifier already has enough waiting (a source that never dequeues would
    // otherwise keep every cell it ever made); the caller then lets the cell go.
    bool enqueue(const QString& identifier, Cell* cell)
    {
        auto& list = m_cells[identifier];
        if (list.size() >= kLimit)
            return false;
        list.append(cell);
        return true;
    }
    static constexpr int kLimit = 64;
    Cell* dequeue(const QString& identifier)
    {
        auto it = m_cells.find(identifier);
        if (it == m_cells.end() || it->isEmpty())
            return nullptr;
        return it->takeLast();
    }
    void remove(Cell* cell)
    {
        for (auto& list : m_cells)
            list.removeAll(cell);
    }
    int count() const
    {
        int n = 0;
        for (const auto& list : m_cells)
            n += int(list.size());
        return n;
    }
    QList<Cell*> all() const
    {
        QList<Cell*> out;
        for (const auto& list : m_cells)
            out += list;
        return out;
    }
    void clear() { m_cells.clear(); }

private:
    QHash<QString, QList<Cell*>> m_cells;
};

} // namespace ui
