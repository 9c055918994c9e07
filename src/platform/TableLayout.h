#pragma once
#include "IndexPath.h"

#include <vector>

namespace ui {

// Where every part of a table lies, along its height: the table header, each section's header,
// rows and footer, then the table footer. Rebuilt on every reload from the heights the
// delegate gives; visible parts are found by binary search, so a table of many thousand rows
// costs nothing per scroll step beyond what is on screen.
class TableLayout {
public:
    struct Section {
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowHeights;
    };

    void rebuild(double tableHeaderHeight, const std::vector<Section>& sections, double tableFooterHeight);

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;
    bool isValid(const IndexPath& p) const
    {
        return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 && p.row < numberOfRows(p.section);
    }
    double contentHeight() const { return m_contentHeight; }
    double tableHeaderHeight() const { return m_tableHeaderHeight; }
    double tableFooterY() const { return m_contentHeight - m_tableFooterHeight; }

    // Vertical extent of a row, a section header and footer, a whole section.
    double rowY(const IndexPath& p) const;
    double rowHeight(const IndexPath& p) const;
    double headerY(int section) const;
    double headerHeight(int section) const;
    double footerY(int section) const;
    double footerHeight(int section) const;
    double sectionY(int section) const { return headerY(section); }
    double sectionEnd(int section) const { return footerY(section) + footerHeight(section); }

    // Rows that overlap [top, bottom), in order.
    std::vector<IndexPath> rowsInRange(double top, double bottom) const;
    // Sections whose extent overlaps [top, bottom).
    std::vector<int> sectionsInRange(double top, double bottom) const;
    // The row at height y, or {-1, -1} when y is not on a row.
    IndexPath rowAt(double y) const;

private:
    // Numbers kept as floats while every one of them is exactly a float (whole and half points,
    // up to millions: the heights and tops of nearly every table), as doubles from the first
    // that is not. A long table's per-row lists are most of its memory; reading gives back
    // exactly what was stored either way.
    class Column {
    public:
        void clear();
        void reserve(size_t n);
        void push_back(double v);
        double operator[](size_t i) const { return m_wide ? m_doubles[i] : double(m_floats[i]); }
        size_t size() const { return m_wide ? m_doubles.size() : m_floats.size(); }
        bool empty() const { return size() == 0; }

    private:
        std::vector<float> m_floats;
        std::vector<double> m_doubles;
        bool m_wide = false;
    };

    struct SectionInfo {
        double y = 0;           // header top
        double headerHeight = 0;
        double footerHeight = 0;
        int firstFlat = 0;      // index of its first row in the flat arrays
        int rows = 0;
        double footerY = 0;
    };
    int flatIndex(const IndexPath& p) const { return m_sections[p.section].firstFlat + p.row; }
    IndexPath pathOfFlat(int flat) const;

    std::vector<SectionInfo> m_sections;
    Column m_rowY;       // top of each row, all sections in order
    Column m_rowHeight;
    double m_tableHeaderHeight = 0;
    double m_tableFooterHeight = 0;
    double m_contentHeight = 0;
};

} // namespace ui
