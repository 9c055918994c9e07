/*
 * Computes the vertical position of every part of a table from the header, row and footer heights.
 * It keeps a summary per section plus flat per-row top and height columns, which the queries
 * search by bisection. rebuild must run before any query gives meaningful results; a query on a
 * missing section or path returns 0 instead of failing. The row columns hold floats until a value
 * would lose precision, then switch to doubles.
 */
#include "TableLayout.h"

#include <algorithm>

namespace ui {

void TableLayout::Column::clear()
{
    // A column that needed doubles starts again as floats; its doubles' room goes.
    m_floats.clear();
    // Assigning a fresh vector instead of calling clear() also releases the double storage's
    // capacity.
    m_doubles = std::vector<double>();
    m_wide = false;
}

void TableLayout::Column::reserve(size_t n)
{
    if (m_wide)
        m_doubles.reserve(n);
    else
        m_floats.reserve(n);
}

void TableLayout::Column::push_back(double v)
{
    if (!m_wide) {
        const float f = float(v);
        // The round trip through float is exact for values like 44 or 43.5. A value such as 0.1
        // fails it and switches the column to doubles for good, until clear().
        if (double(f) == v) {
            m_floats.push_back(f);
            return;
        }
        // Widening copies every float already stored into the doubles, keeping at least the float
        // capacity that was reserved, and then frees the float storage.
        m_doubles.reserve(std::max(m_floats.capacity(), m_floats.size() + 1));
        m_doubles.assign(m_floats.begin(), m_floats.end());
        m_floats = std::vector<float>();
        m_wide = true;
    }
    m_doubles.push_back(v);
}

void TableLayout::rebuild(double tableHeaderHeight, const std::vector<Section>& sections, double tableFooterHeight)
{
    // Negative heights count as zero everywhere, so tops never decrease down the table, which the
    // binary searches depend on.
    m_tableHeaderHeight = std::max(0.0, tableHeaderHeight);
    m_tableFooterHeight = std::max(0.0, tableFooterHeight);
    m_sections.clear();
    m_rowY.clear();
    m_rowHeight.clear();
    size_t total = 0;
    for (const Section& s : sections)
        total += s.rowHeights.size();
    // Both columns are reserved for the total row count before filling, so a column that stays
    // float does not reallocate during the loop.
    m_rowY.reserve(total);
    m_rowHeight.reserve(total);

    double y = m_tableHeaderHeight;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        SectionInfo info;
        info.y = y;
        info.headerHeight = std::max(0.0, s.headerHeight);
        info.footerHeight = std::max(0.0, s.footerHeight);
        info.firstFlat = int(m_rowY.size());
        info.rows = int(s.rowHeights.size());
        y += info.headerHeight;
        for (double h : s.rowHeights) {
            m_rowY.push_back(y);
            m_rowHeight.push_back(std::max(0.0, h));
            y += std::max(0.0, h);
        }
        // Example: a table header of 100, a section header of 20 and rows of 44 and 44 put the
        // rows at 120 and 164, with footerY at 208.
        info.footerY = y;
        y += info.footerHeight;
        m_sections.push_back(info);
    }
    m_contentHeight = y + m_tableFooterHeight;
}

int TableLayout::numberOfRows(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[section].rows : 0;
}

double TableLayout::rowY(const IndexPath& p) const
{
    return isValid(p) ? m_rowY[flatIndex(p)] : 0;
}

double TableLayout::rowHeight(const IndexPath& p) const
{
    return isValid(p) ? m_rowHeight[flatIndex(p)] : 0;
}

double TableLayout::headerY(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[section].y : 0;
}

double TableLayout::headerHeight(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[section].headerHeight : 0;
}

double TableLayout::footerY(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[section].footerY : 0;
}

double TableLayout::footerHeight(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[section].footerHeight : 0;
}

IndexPath TableLayout::pathOfFlat(int flat) const
{
    // The last section that starts at or before the row holds it: an empty section shares its
    // first index with the section after it. A search rather than a section per row keeps a table
    // of many rows smaller.
    auto it = std::upper_bound(m_sections.begin(), m_sections.end(), flat,
                               [](int f, const SectionInfo& s) { return f < s.firstFlat; });
    // s is at least 0 for any flat index in range, because the first section's firstFlat is always
    // 0.
    const int s = int(it - m_sections.begin()) - 1;
    return {flat - m_sections[s].firstFlat, s};
}

std::vector<IndexPath> TableLayout::rowsInRange(double top, double bottom) const
{
    std::vector<IndexPath> out;
    if (m_rowY.empty() || bottom <= top)
        return out;
    // The last row that starts at or above `top` (tops never decrease): the first that can reach it.
    size_t lo = 0, hi = m_rowY.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (m_rowY[mid] <= top)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Example: with tops 0, 44 and 88 and a top of 50, lo ends at 2, so the scan starts at flat 1,
    // the row spanning 44 to 88.
    int flat = int(lo) - 1;
    if (flat < 0)
        flat = 0;
    for (; flat < int(m_rowY.size()) && m_rowY[flat] < bottom; ++flat) {
        // Zero-height rows are skipped. Only the first candidate can end at or above top, since
        // every later row starts below it.
        if (m_rowHeight[flat] <= 0 || m_rowY[flat] + m_rowHeight[flat] <= top)
            continue;
        out.push_back(pathOfFlat(flat));
    }
    return out;
}

std::vector<int> TableLayout::sectionsInRange(double top, double bottom) const
{
    std::vector<int> out;
    if (bottom <= top)
        return out;
    auto it = std::upper_bound(m_sections.begin(), m_sections.end(), top,
                               [](double v, const SectionInfo& s) { return v < s.y; });
    // Starts at the last section whose header top is at most top, and stops at the first section
    // that starts at or after bottom.
    int i = std::max(0, int(it - m_sections.begin()) - 1);
    for (; i < numberOfSections() && m_sections[i].y < bottom; ++i) {
        if (sectionEnd(i) > top)
            out.push_back(i);
    }
    return out;
}

IndexPath TableLayout::rowAt(double y) const
{
    // A range of 0.0001 turns the point into an interval; the first row that overlaps it is
    // returned.
    for (const IndexPath& p : rowsInRange(y, y + 0.0001))
        return p;
    return {-1, -1};
}

} // namespace ui
