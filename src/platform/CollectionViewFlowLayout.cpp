/*
 * Computes the frames of every item, header and footer in a single pass over the sections in
 * prepare. The lookups and itemsInRect then answer from those stored frames. Items fill lines
 * across the scrolling axis, and lines stack along it with headers, insets and footers. Callbacks
 * in Source override the layout's stored values per section or per item. Prepare must run again
 * after any count or size changes.
 */
#include "CollectionViewFlowLayout.h"

#include <algorithm>

namespace ui {

// Out-of-range sections and paths give 0 items or an empty Rect.
int CollectionViewFlowLayout::numberOfItems(int section) const
{
    return section >= 0 && section < numberOfSections() ? int(m_sections[section].items.size()) : 0;
}

Rect CollectionViewFlowLayout::frameForItem(const IndexPath& p) const
{
    return isValid(p) ? m_sections[p.section].items[p.row] : Rect{};
}

Rect CollectionViewFlowLayout::frameForHeader(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[section].header : Rect{};
}

Rect CollectionViewFlowLayout::frameForFooter(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[section].footer : Rect{};
}

// All earlier frames are discarded, so old frames never survive a count change.
void CollectionViewFlowLayout::prepare(const Source& src, Size bounds)
{
    m_sections.clear();
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    // Work in "along" (the scrolling axis) and "across" coordinates; swap back for horizontal.
    const double across = vertical ? bounds.width : bounds.height;
    const auto make = [vertical](double a, double c, double alongLen, double acrossLen) {
        return vertical ? Rect{c, a, acrossLen, alongLen} : Rect{a, c, alongLen, acrossLen};
    };
    // Without a section callback there is one section, and negative counts become 0.
    const int sections = src.numberOfSections ? std::max(0, src.numberOfSections()) : 1;
    double pos = 0;
    for (int s = 0; s < sections; ++s) {
        Section sec;
        const EdgeInsets in = src.insetForSection ? src.insetForSection(s) : sectionInset;
        const double line = src.lineSpacingForSection ? src.lineSpacingForSection(s) : minimumLineSpacing;
        const double inter = src.interitemSpacingForSection ? src.interitemSpacingForSection(s) : minimumInteritemSpacing;
        const Size header = src.headerSizeForSection ? src.headerSizeForSection(s) : headerReferenceSize;
        const Size footer = src.footerSizeForSection ? src.footerSizeForSection(s) : footerReferenceSize;
        const double headerLen = vertical ? header.height : header.width;
        const double footerLen = vertical ? footer.height : footer.width;
        // Headers and footers span the full cross axis from 0, ignoring the section insets. A
        // length of 0 or less leaves an empty Rect, which CollectionView treats as no view.
        sec.header = headerLen > 0 ? make(pos, 0, headerLen, across) : Rect{};
        pos += headerLen;
        const double inLead = vertical ? in.top : in.left, inTrail = vertical ? in.bottom : in.right;
        const double inStart = vertical ? in.left : in.top, inEnd = vertical ? in.right : in.bottom;
        pos += inLead;
        const int n = src.numberOfItems ? std::max(0, src.numberOfItems(s)) : 0;
        std::vector<Size> sizes(n);
        for (int i = 0; i < n; ++i)
            sizes[i] = src.sizeForItem ? src.sizeForItem({i, s}) : itemSize;
        // This is the cross-axis space left for items after the side insets.
        const double room = across - inStart - inEnd;
        sec.items.resize(n);
        int i = 0;
        bool firstLine = true;
        while (i < n) {
            // Gather one line.
            int end = i;
            double used = 0;
            while (end < n) {
                const double len = vertical ? sizes[end].width : sizes[end].height;
                const double need = used + (end > i ? inter : 0) + len;
                // The first item of a line is always taken, even if it is wider than room, so each
                // line holds at least one item and the loop always advances. With room 300, items
                // 100 wide and inter 10, the running sums are 100, 210 and 320, so two items fit
                // per line. The 1e-9 tolerance absorbs rounding.
                if (end > i && need > room + 1e-9)
                    break;
                used = need;
                ++end;
            }
            // Line spacing goes only between lines, not before the first.
            if (!firstLine)
                pos += line;
            firstLine = false;
            const int count = end - i;
            double lineLen = 0;
            double itemsLen = 0;
            for (int k = i; k < end; ++k) {
                lineLen = std::max(lineLen, vertical ? sizes[k].height : sizes[k].width);
                itemsLen += vertical ? sizes[k].width : sizes[k].height;
            }
            const bool lastLine = end == n;
            // Every line except the last spreads its items to fill room. With room 300 and two
            // items 100 wide, gap = (300 - 200) / 1 = 100, so the items sit at inStart and inStart
            // + 200. The last line, and any single-item line, packs from the start using inter.
            const double gap = (!lastLine && count > 1) ? (room - itemsLen) / (count - 1) : inter;
            double c = inStart;
            for (int k = i; k < end; ++k) {
                const double acrossLen = vertical ? sizes[k].width : sizes[k].height;
                const double alongLen = vertical ? sizes[k].height : sizes[k].width;
                // Items shorter than their line sit in its middle.
                sec.items[k] = make(pos + (lineLen - alongLen) / 2, c, alongLen, acrossLen);
                c += acrossLen + gap;
            }
            pos += lineLen;
            i = end;
        }
        pos += inTrail;
        sec.footer = footerLen > 0 ? make(pos, 0, footerLen, across) : Rect{};
        pos += footerLen;
        m_sections.push_back(std::move(sec));
    }
    // The cross extent always equals the bounds, so only the scrolling axis scrolls.
    m_contentSize = vertical ? Size{bounds.width, pos} : Size{pos, bounds.height};
}

std::vector<IndexPath> CollectionViewFlowLayout::itemsInRect(const Rect& rect) const
{
    // Every item is tested, section by section and in item order; CollectionView relies on that
    // order for its first hit.
    std::vector<IndexPath> out;
    for (int s = 0; s < numberOfSections(); ++s)
        for (int i = 0; i < numberOfItems(s); ++i)
            if (m_sections[s].items[i].intersects(rect))
                out.push_back({i, s});
    return out;
}

} // namespace ui
