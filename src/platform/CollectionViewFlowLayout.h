#pragma once
#include "Geometry.h"
#include "IndexPath.h"

#include <functional>
#include <vector>

namespace ui {

// Places items in lines, left to right and top to bottom, section after section: a section's
// header, its inset, its lines of items (full lines spread their spare width evenly between
// the items, the last line keeps the minimum spacing) and its footer.
class CollectionViewFlowLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    Size footerReferenceSize;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;

    // Per-item and per-section answers; each falls back to the values above when not set.
    struct Source {
        std::function<int()> numberOfSections;
        std::function<int(int)> numberOfItems;
        std::function<Size(const IndexPath&)> sizeForItem;
        std::function<EdgeInsets(int)> insetForSection;
        std::function<double(int)> lineSpacingForSection;
        std::function<double(int)> interitemSpacingForSection;
        std::function<Size(int)> headerSizeForSection;
        std::function<Size(int)> footerSizeForSection;
    };

    // Lays everything out for a collection of that width (vertical) or height (horizontal).
    void prepare(const Source& source, Size bounds);
    Size contentSize() const { return m_contentSize; }
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfItems(int section) const;
    bool isValid(const IndexPath& p) const { return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 && p.row < numberOfItems(p.section); }
    Rect frameForItem(const IndexPath& p) const;
    Rect frameForHeader(int section) const;
    Rect frameForFooter(int section) const;
    std::vector<IndexPath> itemsInRect(const Rect& rect) const;

private:
    struct Section {
        Rect header;
        Rect footer;
        std::vector<Rect> items;
    };
    std::vector<Section> m_sections;
    Size m_contentSize;
};

} // namespace ui
