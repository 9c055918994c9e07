/*
 * A section-and-row pair used by tables (row) and collections (item, read from the same field),
 * ordered section first and hashable for Qt containers.
 */
#pragma once
#include <QHashFunctions>
#include <QMetaType>

namespace ui {

// A row (tables) or an item (collections) within a section.
struct IndexPath {
    int section = 0;
    int row = 0;
    constexpr IndexPath() = default;
    // Arguments come row first, section second, though section is declared first.
    constexpr IndexPath(int row_, int section_) : section(section_), row(row_) {}
    static constexpr IndexPath forRow(int row, int section) { return {row, section}; }
    static constexpr IndexPath forItem(int item, int section) { return {item, section}; }
    constexpr int item() const { return row; }
    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
    friend constexpr bool operator<(const IndexPath& a, const IndexPath& b)
    {
        // Compares sections first, then rows: row 5 of section 0 sorts before row 0 of section 1.
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    }
};

inline size_t qHash(const IndexPath& p, size_t seed = 0) noexcept
{
    return qHashMulti(seed, p.section, p.row);
}

} // namespace ui
