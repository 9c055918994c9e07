/*
 * Keeps a scrolling grid of items in step with its data source. reloadData has the flow layout
 * place every item from the data source's counts and the delegate's sizes. layoutVisible then
 * gives cells only to the items inside the visible rectangle and recycles the cells that leave it.
 * Recycled cells and supplementary views wait in one shared pool under keyed identifiers, and the
 * dequeue methods hand them out again. m_visible, m_headers and m_footers hold what is on screen,
 * m_known holds every view shown so far, and m_selected holds the selection by index path,
 * whichever cells exist. Nothing is laid out until reloadData runs, either called directly or from
 * the first layoutSubviews after a data source is set.
 */
#include "CollectionView.h"

#include "GestureRecognizer.h"

namespace ui {

namespace {
// Pool keys keep cells and the views of each supplementary kind apart.
QString cellKey(const QString& id) { return QStringLiteral("cell:") + id; }
// Supplementary views store this combined key as their reuse identifier, so recycle can enqueue
// them under it as it is, while cells store the bare identifier and get the "cell:" prefix added
// there.
QString supplementaryKey(const QString& kind, const QString& id) { return kind + u':' + id; }
} // namespace

CollectionView::CollectionView(const Rect& frame, const CollectionViewFlowLayout& layout, QWidget* parent)
    : ScrollView(frame, parent)
    , m_layout(layout)
{
    // A tap is turned into a point in this view and handed to tapAtPoint. Because the recognizer
    // does not cancel touches, cells under the finger still get them.
    setBackgroundColor(Qt::black);
    auto* tap = new TapGestureRecognizer([this](GestureRecognizer* g) { tapAtPoint(g->locationInView(this)); });
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
}

CollectionView::~CollectionView()
{
    // The destroyed handlers wired in layoutVisible and placeSupplementary capture this and edit
    // m_known, m_pool and m_visible. Cutting them here keeps them from running once this object is
    // going away.
    for (CollectionReusableView* v : std::as_const(m_known))
        disconnect(v, nullptr, this, nullptr);
}

void CollectionView::setCollectionViewLayout(const CollectionViewFlowLayout& layout)
{
    // Before the first load the new layout is only stored; the first layoutSubviews, or an
    // explicit reloadData, lays it out.
    m_layout = layout;
    if (m_loaded)
        reloadData();
}

void CollectionView::setDataSource(CollectionViewDataSource* ds)
{
    m_dataSource = ds;
    if (m_loaded)
        reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    m_delegate = delegate;
    // The base class gets the same object, so it also receives the scroll-view callbacks.
    ScrollView::setDelegate(delegate);
    if (m_loaded)
        reloadData();
}

void CollectionView::registerCell(const QString& identifier, CellFactory factory)
{
    // QHash::insert replaces any factory already registered under the same identifier.
    m_factories.insert(identifier, std::move(factory));
}

void CollectionView::registerSupplementaryView(const QString& kind, const QString& identifier, SupplementaryFactory factory)
{
    m_supplementaryFactories.insert(supplementaryKey(kind, identifier), std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& identifier, const IndexPath& p)
{
    // The frame is only used when a new cell is made; a cell taken from the pool keeps its old
    // frame until layoutVisible sets the frame for its path.
    const Rect frame = m_layout.frameForItem(p);
    if (auto* cell = static_cast<CollectionViewCell*>(m_pool.dequeue(cellKey(identifier)))) {
        cell->prepareForReuse();
        return cell;
    }
    auto it = m_factories.find(identifier);
    // A missing or empty factory falls back to a plain CollectionViewCell.
    CollectionViewCell* cell = it != m_factories.end() && *it ? (*it)(frame) : new CollectionViewCell(frame);
    cell->setReuseIdentifier(identifier);
    return cell;
}

CollectionReusableView* CollectionView::dequeueReusableSupplementaryViewOfKind(const QString& kind, const QString& identifier,
                                                                               const IndexPath& p)
{
    const QString key = supplementaryKey(kind, identifier);
    if (auto* view = m_pool.dequeue(key)) {
        view->prepareForReuse();
        return view;
    }
    // Any kind other than the header kind gets the footer frame.
    const Rect frame = kind == CollectionElementKindSectionHeader ? m_layout.frameForHeader(p.section) : m_layout.frameForFooter(p.section);
    auto it = m_supplementaryFactories.find(key);
    CollectionReusableView* view = it != m_supplementaryFactories.end() && *it ? (*it)(frame) : new CollectionReusableView(frame);
    // The stored identifier is the kind:id key, which matches the key used for the pool lookup
    // above.
    view->setReuseIdentifier(key);
    return view;
}

void CollectionView::prepareLayout()
{
    CollectionViewFlowLayout::Source src;
    // With no data source there are no sections, so prepare's own default of one section never
    // applies here.
    src.numberOfSections = [this] { return m_dataSource ? m_dataSource->numberOfSectionsInCollectionView(this) : 0; };
    src.numberOfItems = [this](int s) { return m_dataSource ? m_dataSource->numberOfItemsInSection(this, s) : 0; };
    if (m_delegate) {
        // Each delegate answer that is negative falls back to the layout's stored value. For sizes
        // only the width is checked and for insets only the top. With the default {-1, -1}, an
        // item gets m_layout.itemSize. Without a delegate these callbacks stay empty and prepare
        // reads the stored values itself.
        src.sizeForItem = [this](const IndexPath& p) {
            const Size s = m_delegate->sizeForItemAtIndexPath(this, p);
            return s.width < 0 ? m_layout.itemSize : s;
        };
        src.insetForSection = [this](int s) {
            const EdgeInsets e = m_delegate->insetForSectionAtIndex(this, s);
            return e.top < 0 ? m_layout.sectionInset : e;
        };
        src.lineSpacingForSection = [this](int s) {
            const double v = m_delegate->minimumLineSpacingForSectionAtIndex(this, s);
            return v < 0 ? m_layout.minimumLineSpacing : v;
        };
        src.interitemSpacingForSection = [this](int s) {
            const double v = m_delegate->minimumInteritemSpacingForSectionAtIndex(this, s);
            return v < 0 ? m_layout.minimumInteritemSpacing : v;
        };
        src.headerSizeForSection = [this](int s) {
            const Size v = m_delegate->referenceSizeForHeaderInSection(this, s);
            return v.width < 0 ? m_layout.headerReferenceSize : v;
        };
        src.footerSizeForSection = [this](int s) {
            const Size v = m_delegate->referenceSizeForFooterInSection(this, s);
            return v.width < 0 ? m_layout.footerReferenceSize : v;
        };
    }
    m_layout.prepare(src, size());
    setContentSize(m_layout.contentSize());
}

void CollectionView::recycle(CollectionReusableView* view, bool isCell)
{
    // Views in the pool stay as hidden subviews, and a cell must not come back showing a selection
    // it had before.
    view->setHidden(true);
    if (isCell)
        static_cast<CollectionViewCell*>(view)->setSelected(false);
    const QString id = view->reuseIdentifier();
    // A view made outside the pool, or one too many waiting: nothing will ask for it again.
    if (id.isEmpty() || !m_pool.enqueue(isCell ? cellKey(id) : id, view)) {
        // Once a view leaves m_known, it is treated as new, and its destroyed signal is wired
        // again, if the data source ever returns it.
        m_known.remove(view);
        view->removeFromSuperview();
    }
}

void CollectionView::reloadData()
{
    // This must be set first, because layoutVisible returns early while it is false.
    m_loaded = true;
    // Every view on screen goes back to the pool first, so the data source is asked afresh for
    // each visible path.
    for (auto& [p, cell] : m_visible)
        recycle(cell, true);
    m_visible.clear();
    for (auto& [s, v] : m_headers)
        recycle(v, false);
    m_headers.clear();
    for (auto& [s, v] : m_footers)
        recycle(v, false);
    m_footers.clear();
    prepareLayout();
    // Selections whose paths no longer exist after the new layout are dropped. For example, a
    // selection at item 7 is dropped when the section now holds 5 items.
    m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(), [this](const IndexPath& p) { return !m_layout.isValid(p); }),
                     m_selected.end());
    const Point hi = maximumContentOffset();
    // If the content shrank, the offset is pulled back inside the new maximum, unless the user is
    // dragging. For example, an offset y of 900 with a new maximum y of 400 becomes 400.
    if (!isDragging() && (contentOffset().y > hi.y || contentOffset().x > hi.x))
        setContentOffset({std::min(contentOffset().x, hi.x), std::min(contentOffset().y, hi.y)});
    layoutVisible();
}

void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath>& paths)
{
    // Paths not on screen are skipped: they are asked for when they scroll in. The layout is not
    // recomputed, so the item sizes stay as they were.
    for (const IndexPath& p : paths) {
        auto it = m_visible.find(p);
        if (it == m_visible.end())
            continue;
        recycle(it->second, true);
        m_visible.erase(it);
    }
    // Only the cells just dropped are missing from m_visible, so only those paths go back to the
    // data source.
    layoutVisible();
}

void CollectionView::layoutVisible()
{
    if (!m_loaded || !m_dataSource)
        return;
    // contentOffset and size together give the visible rectangle in content coordinates, which is
    // the space that the layout frames use.
    const Rect visible{contentOffset(), size()};
    const std::vector<IndexPath> items = m_layout.itemsInRect(visible);
    // Cells whose paths are no longer in the visible rectangle are recycled before any new cells
    // are asked for, so the data source can dequeue them right away.
    m_visible.dropAllBut(items, [this](CollectionViewCell* cell, const IndexPath&) { recycle(cell, true); });
    for (const IndexPath& p : items) {
        if (m_visible.count(p))
            continue;
        CollectionViewCell* cell = m_dataSource->cellForItemAtIndexPath(this, p);
        // A null cell leaves the item empty until the next pass.
        if (!cell)
            continue;
        // The data source may return a view that is still in the pool without dequeuing it; taking
        // it out keeps it from being handed out twice.
        m_pool.remove(cell);
        if (!m_known.contains(cell)) {
            m_known.insert(cell);
            // This counts distinct cells when they are first shown, whether they came from a
            // factory or from the data source directly. It is never decremented.
            ++m_cellsCreated;
            connect(cell, &QObject::destroyed, this, [this, cell] {
                m_known.remove(cell);
                m_pool.remove(cell);
                m_visible.forget(cell);
            });
        }
        // Reused cells are often still subviews from an earlier pass, so they are only added when
        // they are not.
        if (cell->superview() != this)
            addSubview(cell);
        cell->setFrame(m_layout.frameForItem(p));
        // Selection lives in m_selected, so a cell reused for another path takes that path's
        // state, not its own.
        cell->setSelected(m_selected.contains(p));
        cell->setHidden(false);
        m_visible[p] = cell;
        if (m_delegate)
            m_delegate->willDisplayCell(this, cell, p);
    }
    // Headers and footers are checked for every section on every pass, including while scrolling.
    for (int s = 0; s < numberOfSections(); ++s) {
        placeSupplementary(CollectionElementKindSectionHeader, s, m_headers, visible);
        placeSupplementary(CollectionElementKindSectionFooter, s, m_footers, visible);
    }
}

void CollectionView::placeSupplementary(const QString& kind, int section, std::map<int, CollectionReusableView*>& shown,
                                        const Rect& visible)
{
    const Rect frame = kind == CollectionElementKindSectionHeader ? m_layout.frameForHeader(section) : m_layout.frameForFooter(section);
    // A header or footer with no reference size has an empty frame and is never shown.
    const bool inRange = !frame.isEmpty() && frame.intersects(visible);
    auto it = shown.find(section);
    if (!inRange) {
        if (it != shown.end()) {
            recycle(it->second, false);
            shown.erase(it);
        }
        return;
    }
    if (it != shown.end()) {
        // A view already shown only gets its frame updated; the data source is not asked again
        // until a reload or until the view scrolls out.
        it->second->setFrame(frame);
        return;
    }
    // Supplementary views are asked for with row 0 of the section.
    CollectionReusableView* view = m_dataSource->viewForSupplementaryElementOfKind(this, kind, {0, section});
    if (!view)
        return;
    m_pool.remove(view);
    // These views are not counted in m_cellsCreated, and their destroyed handler does not touch
    // m_visible.
    if (!m_known.contains(view)) {
        m_known.insert(view);
        connect(view, &QObject::destroyed, this, [this, view] {
            m_known.remove(view);
            m_pool.remove(view);
        });
    }
    if (view->superview() != this)
        addSubview(view);
    view->setFrame(frame);
    view->setHidden(false);
    shown[section] = view;
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& p) const
{
    // This looks only among the cells on screen.
    return m_visible.at(p);
}

QList<CollectionViewCell*> CollectionView::visibleCells() const
{
    return m_visible.cells();
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    return m_visible.paths();
}

IndexPath CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    return m_visible.pathOf(cell);
}

IndexPath CollectionView::indexPathForItemAtPoint(Point point) const
{
    // The point is widened to a tiny rectangle so it can use the intersection test. The first hit
    // in section-then-item order wins; {-1, -1} means no item is there.
    for (const IndexPath& p : m_layout.itemsInRect({point.x, point.y, 0.001, 0.001}))
        return p;
    return {-1, -1};
}

CollectionReusableView* CollectionView::supplementaryViewForElementKind(const QString& kind, int section) const
{
    // Any kind other than the header kind is looked up among the footers, and only views on screen
    // are found.
    const auto& map = kind == CollectionElementKindSectionHeader ? m_headers : m_footers;
    auto it = map.find(section);
    return it == map.end() ? nullptr : it->second;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& p, bool animated)
{
    // The layout has no frames until the first load, so this loads first.
    if (!m_loaded)
        reloadData();
    if (m_layout.isValid(p))
        scrollRectToVisible(m_layout.frameForItem(p), animated);
}

// Unlike a tap, this calls no delegate method, and the animated flag has no effect.
void CollectionView::selectItemAtIndexPath(const IndexPath& p, bool)
{
    if (!m_layout.isValid(p))
        return;
    // With single selection, only the cells on screen need their look cleared; the others pick up
    // the state from m_selected when they appear.
    if (!m_allowsMultiple) {
        for (const IndexPath& old : m_selected)
            if (auto* c = cellForItemAtIndexPath(old))
                c->setSelected(false);
        m_selected.clear();
    }
    if (!m_selected.contains(p))
        m_selected.append(p);
    if (auto* c = cellForItemAtIndexPath(p))
        c->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& p, bool)
{
    // removeAll handles a path that was never selected; the cell is only touched if it is on
    // screen.
    m_selected.removeAll(p);
    if (auto* c = cellForItemAtIndexPath(p))
        c->setSelected(false);
}

void CollectionView::tapAtPoint(Point point)
{
    const IndexPath p = indexPathForItemAtPoint(point);
    // The tap is ignored when selection is off or the point hits no item.
    if (!m_allowsSelection || !m_layout.isValid(p))
        return;
    // With multiple selection, tapping a selected item toggles it off without asking shouldSelect.
    if (m_allowsMultiple && m_selected.contains(p)) {
        deselectItemAtIndexPath(p, false);
        if (m_delegate)
            m_delegate->didDeselectItemAtIndexPath(this, p);
        return;
    }
    // shouldSelect is asked before anything is deselected, so a refusal leaves the old selection
    // intact.
    if (m_delegate && !m_delegate->shouldSelectItemAtIndexPath(this, p))
        return;
    if (!m_allowsMultiple) {
        // A copy is taken because deselectItemAtIndexPath edits m_selected during the loop.
        // Tapping the item that is already selected deselects nothing, and didSelect fires again
        // for it.
        const QList<IndexPath> previous = m_selected;
        for (const IndexPath& old : previous)
            if (old != p) {
                deselectItemAtIndexPath(old, false);
                if (m_delegate)
                    m_delegate->didDeselectItemAtIndexPath(this, old);
            }
    }
    selectItemAtIndexPath(p, false);
    if (m_delegate)
        m_delegate->didSelectItemAtIndexPath(this, p);
}

void CollectionView::contentOffsetDidChange()
{
    // Every scroll step runs this, so cells are reused while scrolling.
    layoutVisible();
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // This is where the first load happens when the data source was set before any layout pass.
    if (!m_loaded && m_dataSource)
        reloadData();
    else
        layoutVisible();
}

void CollectionView::sizeDidChange()
{
    // Lines hold as many items as the new width allows; the items are placed anew.
    if (m_loaded)
        reloadData();
}

} // namespace ui
