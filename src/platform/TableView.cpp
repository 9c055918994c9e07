/*
 * Presents a scrolling list of sections and rows driven by a data source and a delegate.
 * reloadData reads the counts and heights into a TableLayout. layoutVisible then makes, reuses and
 * positions only the cells, headers and footers that overlap the visible range. Cells that leave
 * the screen go into a pool keyed by reuse identifier, and dequeue hands them back. Selection, the
 * delete confirmation and editing live in the table as index paths and are applied to each cell
 * when it is configured, while three flags keep reloads and placement passes from nesting.
 */
#include "TableView.h"

#include "Font.h"
#include "GestureRecognizer.h"
#include "Label.h"
#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "ViewController.h"

#include <QPointer>
#include <algorithm>

namespace ui {

TableView::TableView(const Rect& frame, TableViewStyle style, QWidget* parent)
    : ScrollView(frame, parent)
    , m_style(style)
    , m_sectionHeaderHeight(style == TableViewStyle::Grouped ? 10 : 0)
    , m_sectionFooterHeight(style == TableViewStyle::Grouped ? 10 : 0)
{
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Grouped ? QColor(239, 239, 244) : QColor(Qt::white));
    // Taps come from a recognizer that does not cancel touches, so cells and their controls still
    // receive them. The tap point is converted to table coordinates before reaching tapAtPoint.
    auto* tap = new TapGestureRecognizer([this](GestureRecognizer* g) { tapAtPoint(g->locationInView(this)); });
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
}

TableView::~TableView()
{
    // The cells die with the table's widget, after its own members.
    for (TableViewCell* cell : std::as_const(m_known))
        disconnect(cell, nullptr, this, nullptr);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    // Before the first load this only stores the source; the first layoutSubviews with a data
    // source performs the load.
    setNeedsReload();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    ScrollView::setDelegate(delegate);
    setNeedsReload();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle s)
{
    // Only cells on screen are updated here; cells placed later read the style in configureCell.
    m_separatorStyle = s;
    for (auto& [p, cell] : m_visible)
        cell->setSeparatorVisible(s == TableViewCellSeparatorStyle::SingleLine);
}

void TableView::setTableHeaderView(View* view)
{
    if (m_tableHeader == view)
        return;
    if (m_tableHeader)
        m_tableHeader->removeFromSuperview();
    m_tableHeader = view;
    if (view)
        addSubview(view);
    // After loading, the header's height shifts every row, so the whole layout is rebuilt.
    if (m_loaded)
        reloadData();
}

void TableView::setTableFooterView(View* view)
{
    if (m_tableFooter == view)
        return;
    if (m_tableFooter)
        m_tableFooter->removeFromSuperview();
    m_tableFooter = view;
    if (view)
        addSubview(view);
    if (m_loaded)
        reloadData();
}

void TableView::setBackgroundView(View* view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    if (view) {
        // Index 0 puts it behind the rows. Its frame follows the content offset so it stays fixed
        // on screen, and layoutVisible repositions it after each scroll.
        insertSubview(view, 0);
        view->setFrame({contentOffset(), size()});
    }
}

void TableView::registerCell(const QString& identifier, CellFactory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    // A pooled cell is reset through prepareForReuse. Otherwise a registered factory makes a new
    // one; with neither, the result is null.
    if (TableViewCell* cell = m_pool.dequeue(identifier)) {
        cell->prepareForReuse();
        return cell;
    }
    auto it = m_factories.find(identifier);
    if (it != m_factories.end() && *it)
        return (*it)(identifier);
    return nullptr;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier, const IndexPath&)
{
    if (TableViewCell* cell = dequeueReusableCellWithIdentifier(identifier))
        return cell;
    // This overload never returns null: with no pooled cell and no factory, it makes a
    // default-style cell that carries the identifier.
    return new TableViewCell(TableViewCellStyle::Default, identifier);
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& p) const
{
    // Only rows currently on screen have a cell in m_visible.
    return m_visible.at(p);
}

QList<TableViewCell*> TableView::visibleCells() const
{
    return m_visible.cells();
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    return m_visible.paths();
}

IndexPath TableView::indexPathForCell(const TableViewCell* cell) const
{
    return m_visible.pathOf(cell);
}

IndexPath TableView::indexPathForRowAtPoint(Point p) const
{
    // Only the y coordinate counts. A point on a header, a footer or a zero-height gap gives {-1,
    // -1}.
    return m_layout.rowAt(p.y);
}

View* TableView::headerViewForSection(int section) const
{
    auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

View* TableView::footerViewForSection(int section) const
{
    auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second;
}

// ---- data

void TableView::setNeedsReload()
{
    if (m_loaded)
        reloadData();
}

double TableView::headerHeightFor(int section) const
{
    // A delegate height of 0 or more wins. A negative one, or no delegate, falls through to the
    // title check: a grouped section with a title gets max(10, 38) = 38, a plain one max(0, 22) =
    // 22.
    const double h = m_delegate ? m_delegate->heightForHeaderInSection(const_cast<TableView*>(this), section) : -1;
    if (h >= 0)
        return h;
    if (m_dataSource && !m_dataSource->titleForHeaderInSection(const_cast<TableView*>(this), section).isEmpty())
        return std::max(m_sectionHeaderHeight, m_style == TableViewStyle::Plain ? 22.0 : 38.0);
    return m_sectionHeaderHeight;
}

double TableView::footerHeightFor(int section) const
{
    const double h = m_delegate ? m_delegate->heightForFooterInSection(const_cast<TableView*>(this), section) : -1;
    if (h >= 0)
        return h;
    if (m_dataSource && !m_dataSource->titleForFooterInSection(const_cast<TableView*>(this), section).isEmpty())
        return std::max(m_sectionFooterHeight, m_style == TableViewStyle::Plain ? 22.0 : 38.0);
    return m_sectionFooterHeight;
}

void TableView::rebuildLayout()
{
    std::vector<TableLayout::Section> sections;
    if (m_dataSource) {
        // Negative section and row counts from the data source are treated as zero.
        const int n = std::max(0, m_dataSource->numberOfSectionsInTableView(this));
        sections.resize(n);
        for (int s = 0; s < n; ++s) {
            const int rows = std::max(0, m_dataSource->numberOfRowsInSection(this, s));
            sections[s].headerHeight = headerHeightFor(s);
            sections[s].footerHeight = footerHeightFor(s);
            sections[s].rowHeights.resize(rows);
            for (int r = 0; r < rows; ++r) {
                // IndexPath is built row first, then section, as it is throughout this file.
                const double h = m_delegate ? m_delegate->heightForRowAtIndexPath(this, {r, s}) : -1;
                sections[s].rowHeights[r] = h >= 0 ? h : m_rowHeight;
            }
        }
    }
    // The table header and footer keep their own heights. The table only sets their width and
    // position, putting the footer just below the last section.
    m_layout.rebuild(m_tableHeader ? m_tableHeader->height() : 0, sections, m_tableFooter ? m_tableFooter->height() : 0);
    if (m_tableHeader)
        m_tableHeader->setFrame({0, 0, width(), m_tableHeader->height()});
    if (m_tableFooter)
        m_tableFooter->setFrame({0, m_layout.tableFooterY(), width(), m_tableFooter->height()});
    // The scroll range follows the layout's total height, so it changes with every reload.
    setContentSize({width(), m_layout.contentHeight()});
}

// Cells go through recycle, which tells the delegate and pools or detaches them. Header and footer
// views are simply removed and forgotten, because they are never pooled.
void TableView::dropAllCells()
{
    for (auto& [p, cell] : m_visible)
        recycle(cell, p);
    m_visible.clear();
    for (auto& [s, v] : m_headers)
        v->removeFromSuperview();
    m_headers.clear();
    for (auto& [s, v] : m_footers)
        v->removeFromSuperview();
    m_footers.clear();
}

void TableView::pruneSelection()
{
    // Selected paths past the new counts are dropped. Paths that still exist are kept, even if
    // different data now sits under them.
    m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(),
                                    [this](const IndexPath& p) { return !m_layout.isValid(p); }),
                     m_selected.end());
    if (!m_layout.isValid(m_confirming))
        m_confirming = {-1, -1};
}

void TableView::reloadData()
{
    // A reload during a reload is ignored. One that arrives while layoutVisible is making cells is
    // deferred, and the Done guard runs it when that pass ends.
    if (m_reloading)
        return;
    if (m_laying) {
        // Asked from inside a cell's making: done once the rows being placed are in.
        m_reloadPending = true;
        return;
    }
    m_reloading = true;
    m_loaded = true;
    // Every cell goes back to the pool before the new counts are read, so no cell keeps
    // showing a row that may no longer exist.
    dropAllCells();
    rebuildLayout();
    pruneSelection();
    m_reloading = false;
    // A list that shrank under the offset comes back to its end.
    const Point hi = maximumContentOffset();
    // An offset left past the new end is pulled back to the maximum unless the user is dragging.
    if (!isDragging() && contentOffset().y > hi.y)
        setContentOffset({contentOffset().x, hi.y});
    // m_reloading is cleared first, because layoutVisible returns early while it is set.
    layoutVisible();
}

void TableView::reloadSections(const QList<int>& sections, TableViewRowAnimation)
{
    Q_UNUSED(sections);
    // Heights of other sections may move these rows, so the layout is taken anew as a whole.
    reloadData();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation)
{
    // The layout is kept only if every valid reloaded row keeps its height. A single changed
    // height moves every row below it, so the whole table reloads.
    bool heightsChanged = false;
    for (const IndexPath& p : paths) {
        if (!m_layout.isValid(p))
            continue;
        const double h = m_delegate ? m_delegate->heightForRowAtIndexPath(this, p) : -1;
        if ((h >= 0 ? h : m_rowHeight) != m_layout.rowHeight(p))
            heightsChanged = true;
    }
    if (heightsChanged) {
        reloadData();
        return;
    }
    // With the same heights, only the visible cells of these rows are recycled, and layoutVisible
    // asks the data source for fresh cells in the same places.
    for (const IndexPath& p : paths) {
        auto it = m_visible.find(p);
        if (it == m_visible.end())
            continue;
        TableViewCell* old = it->second;
        m_visible.erase(it);
        recycle(old, p);
    }
    layoutVisible();
}

// Selected paths are not shifted for inserted rows; reloadData keeps those that are still valid.
void TableView::insertRowsAtIndexPaths(const QList<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation)
{
    // Selected rows below a deleted one move up with their rows.
    QList<IndexPath> kept;
    for (const IndexPath& sel : m_selected) {
        if (paths.contains(sel))
            continue;
        // Example: deleting rows 1 and 3 of a section moves a selected row 5 up to row 3. Deleted
        // rows in other sections do not count.
        int shift = 0;
        for (const IndexPath& d : paths)
            if (d.section == sel.section && d.row < sel.row)
                ++shift;
        kept.append({sel.row - shift, sel.section});
    }
    m_selected = kept;
    // The confirmation is cleared because its row may have moved or gone.
    m_confirming = {-1, -1};
    reloadData();
}
void TableView::insertSections(const QList<int>&, TableViewRowAnimation) { reloadData(); }
void TableView::deleteSections(const QList<int>&, TableViewRowAnimation) { reloadData(); }

Rect TableView::rectForRowAtIndexPath(const IndexPath& p) const
{
    if (!m_layout.isValid(p))
        return {};
    return {0, m_layout.rowY(p), width(), m_layout.rowHeight(p)};
}

Rect TableView::rectForSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    // A section spans from its header top to its footer end, taking in all of its rows.
    return {0, m_layout.sectionY(section), width(), m_layout.sectionEnd(section) - m_layout.sectionY(section)};
}

Rect TableView::rectForHeaderInSection(int section) const
{
    // There is no range check here: an invalid section gets zero top and height through the
    // layout's fallbacks.
    return {0, m_layout.headerY(section), width(), m_layout.headerHeight(section)};
}

void TableView::scrollToRowAtIndexPath(const IndexPath& p, TableViewScrollPosition position, bool animated)
{
    // Loads first if nothing has been laid out yet, so the row's position is known.
    if (!m_loaded)
        reloadData();
    if (!m_layout.isValid(p))
        return;
    const Rect r = rectForRowAtIndexPath(p);
    const EdgeInsets in = adjustedContentInset();
    const double visible = height() - in.top - in.bottom;
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top: y = r.minY() - in.top; break;
    // Example: a row at 440 to 484, no insets and a height of 600 give y = 462 − 300 = 162.
    case TableViewScrollPosition::Middle: y = r.midY() - in.top - visible / 2; break;
    case TableViewScrollPosition::Bottom: y = r.maxY() - in.top - visible; break;
    // None scrolls only when the row is partly off screen, aligning whichever edge is out. A row
    // that is already fully visible leaves the offset unchanged.
    case TableViewScrollPosition::None:
        if (r.minY() < y + in.top)
            y = r.minY() - in.top;
        else if (r.maxY() > y + in.top + visible)
            y = r.maxY() - in.top - visible;
        break;
    }
    // Clamping stops rows near either end of the content from scrolling it past its limits.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// ---- cells on screen

void TableView::recycle(TableViewCell* cell, const IndexPath& p)
{
    // The cell is hidden, not removed, so a pooled cell stays a subview and can be shown again
    // without re-adding it.
    cell->setHidden(true);
    cell->setShowsDeleteConfirmation(false);
    if (m_delegate)
        m_delegate->didEndDisplayingCell(this, cell, p);
    // A cell with no identifier, or one the pool does not take, is forgotten and detached from the
    // table.
    if (cell->reuseIdentifier().isEmpty() || !m_pool.enqueue(cell->reuseIdentifier(), cell)) {
        m_known.remove(cell);
        cell->removeFromSuperview();
    }
}

void TableView::configureCell(TableViewCell* cell, const IndexPath& p)
{
    cell->setFrame(rectForRowAtIndexPath(p));
    cell->setSeparatorVisible(m_separatorStyle == TableViewCellSeparatorStyle::SingleLine);
    // Without a delegate, every row gets the Delete editing style.
    cell->setEditingControl(m_delegate ? m_delegate->editingStyleForRowAtIndexPath(this, p) : TableViewCellEditingStyle::Delete,
                            m_allowsMultipleEditing);
    // Without a data source, every row counts as editable.
    const bool editable = !m_dataSource || m_dataSource->canEditRowAtIndexPath(this, p);
    cell->setEditing(m_editing && editable);
    cell->setSelected(m_selected.contains(p));
    cell->setShowsDeleteConfirmation(p == m_confirming,
                                     m_delegate ? m_delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(this, p)
                                                : QStringLiteral("删除"));
}

void TableView::layoutVisible()
{
    // Nested calls return at once, so only one pass places cells at a time. The Done guard clears
    // the flag on every exit, including the early return after a pending reload.
    if (!m_loaded || m_reloading || m_laying)
        return;
    m_laying = true;
    struct Done {
        TableView* table;
        ~Done()
        {
            table->m_laying = false;
            // std::exchange clears the pending flag before reloading, so the reload's own pass
            // does not trigger another reload.
            if (std::exchange(table->m_reloadPending, false))
                table->reloadData();
        }
    } done{this};
    const double top = contentOffset().y;
    // The visible range runs from the offset over the full view height, with no insets taken off.
    const double bottom = top + height();
    const std::vector<IndexPath> rows = m_layout.rowsInRange(top, bottom);

    // Cells that left the screen go back to the pool first, so that the rows coming in reuse them.
    m_visible.dropAllBut(rows, [this](TableViewCell* cell, const IndexPath& gone) { recycle(cell, gone); });
    for (const IndexPath& p : rows) {
        if (m_visible.count(p))
            continue;
        // Once a reload is pending, no more cells are requested; the reload places the remaining
        // rows.
        if (!m_dataSource || m_reloadPending)
            break;   // the counts may have changed: the reload places the rows anew
        TableViewCell* cell = m_dataSource->cellForRowAtIndexPath(this, p);
        if (!cell)
            cell = new TableViewCell();
        // Removing the cell from the pool keeps one cell from being pooled and shown at the same
        // time, wherever the data source got it.
        m_pool.remove(cell);
        // The first time a cell is seen, the table watches for its destruction. At that point it
        // drops the cell from the known set, the pool and the visible map, so no dangling pointer
        // stays behind.
        if (!m_known.contains(cell)) {
            m_known.insert(cell);
            ++m_cellsCreated;
            connect(cell, &QObject::destroyed, this, [this, cell] {
                m_known.remove(cell);
                m_pool.remove(cell);
                m_visible.forget(cell);
            });
        }
        if (cell->superview() != this)
            addSubview(cell);
        configureCell(cell, p);
        cell->setHidden(false);
        m_visible[p] = cell;
        if (m_delegate)
            m_delegate->willDisplayCell(this, cell, p);
    }

    // Headers and footers are left to the pending reload, whose own pass places them.
    if (m_reloadPending)
        return;
    const std::vector<int> sections = m_layout.sectionsInRange(top, bottom);
    // Every section is visited, so those that left the range lose their views as well.
    for (int s = 0; s < numberOfSections(); ++s) {
        placeSupplementary(true, s, m_headers, sections);
        placeSupplementary(false, s, m_footers, sections);
    }
    if (m_backgroundView)
        m_backgroundView->setFrame({contentOffset(), size()});
    // Headers and footers stay in front of the rows that pass under them.
    for (auto& [s, v] : m_headers)
        v->raise();
    for (auto& [s, v] : m_footers)
        v->raise();
    // The refresh header is raised last, so it stays above the section headers too.
    if (refreshHeader())
        refreshHeader()->raise();
}

View* TableView::makeTitleView(const QString& title, bool header) const
{
    auto* view = new View(Rect{});
    view->setBackgroundColor(m_style == TableViewStyle::Plain ? QColor(247, 247, 247) : QColor(Qt::transparent));
    auto* label = new Label(Rect{});
    label->setText(m_style == TableViewStyle::Grouped && header ? title.toUpper() : title);
    label->setFont(Font::systemFont(m_style == TableViewStyle::Plain ? 14 : 13));
    label->setTextColor(m_style == TableViewStyle::Plain ? QColor(0, 0, 0) : QColor(109, 109, 114));
    // Tag 1 marks the title label, so placeSupplementary can find it and size it to the view.
    label->setTag(1);
    view->addSubview(label);
    return view;
}

void TableView::placeSupplementary(bool header, int section, std::map<int, View*>& shown, const std::vector<int>& sections)
{
    const double h = header ? m_layout.headerHeight(section) : m_layout.footerHeight(section);
    // A zero height, or a section outside the range, removes any view shown for it. binary_search
    // relies on sectionsInRange returning sections in ascending order.
    const bool inRange = h > 0 && std::binary_search(sections.begin(), sections.end(), section);
    auto it = shown.find(section);
    if (!inRange) {
        if (it != shown.end()) {
            it->second->removeFromSuperview();
            shown.erase(it);
        }
        return;
    }
    View* view = it != shown.end() ? it->second : nullptr;
    if (!view) {
        // A delegate view is tried first, then a title view. With neither, nothing is recorded, so
        // the section is asked again on the next pass.
        view = m_delegate ? (header ? m_delegate->viewForHeaderInSection(this, section)
                                    : m_delegate->viewForFooterInSection(this, section))
                          : nullptr;
        if (!view && m_dataSource) {
            const QString title = header ? m_dataSource->titleForHeaderInSection(this, section)
                                         : m_dataSource->titleForFooterInSection(this, section);
            if (!title.isEmpty())
                view = makeTitleView(title, header);
        }
        if (!view)
            return;
        shown[section] = view;
        addSubview(view);
        view->setHidden(false);
    }
    double y = header ? m_layout.headerY(section) : m_layout.footerY(section);
    // Plain style pins a header to the top inset while its section scrolls under it, but never
    // past the point where the header's bottom meets the section's end. Example: header at 200,
    // height 22, section end 500 and offset 300 give y = max(200, min(300, 478)) = 300. Footers
    // pin to the bottom in the same way.
    if (m_style == TableViewStyle::Plain) {
        const double pinTop = contentOffset().y + adjustedContentInset().top;
        const double pinBottom = contentOffset().y + height() - adjustedContentInset().bottom;
        if (header)
            y = std::max(y, std::min(pinTop, m_layout.footerY(section) + m_layout.footerHeight(section) - h));
        else
            y = std::min(y, std::max(pinBottom - h, m_layout.headerY(section) + m_layout.headerHeight(section)));
    }
    view->setFrame({0, y, width(), h});
    // Only a view whose tag-1 subview is a Label is laid out as a title view; its label gets
    // 15-point margins on each side.
    if (View* label = view->viewWithTag(1); label && qobject_cast<Label*>(label))
        label->setFrame({15, 0, width() - 30, h});
}

void TableView::contentOffsetDidChange()
{
    // Every scroll step re-places the visible parts, and the layout's binary searches keep this
    // cheap.
    layoutVisible();
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The first layout pass with a data source performs the initial load; later passes only place
    // what is visible.
    if (!m_loaded && m_dataSource)
        reloadData();
    else
        layoutVisible();
}

void TableView::sizeDidChange()
{
    // Widths and the visible range change with the size; the rows are placed anew.
    if (m_loaded)
        reloadData();
}

// ---- selection and editing

IndexPath TableView::indexPathForSelectedRow() const
{
    // This is the first path in selection order, not the smallest one.
    return m_selected.isEmpty() ? IndexPath{-1, -1} : m_selected.first();
}

QList<IndexPath> TableView::indexPathsForSelectedRows() const
{
    QList<IndexPath> out = m_selected;
    // The result is sorted by IndexPath's ordering, while m_selected keeps insertion order.
    std::sort(out.begin(), out.end());
    return out;
}

void TableView::selectRowAtIndexPath(const IndexPath& p, bool animated, TableViewScrollPosition position)
{
    if (!m_layout.isValid(p))
        return;
    // Unless multiSelecting() holds, the earlier selection is cleared first. No delegate is told
    // of that here.
    if (!multiSelecting()) {
        for (const IndexPath& old : m_selected)
            if (TableViewCell* c = cellForRowAtIndexPath(old))
                c->setSelected(false);
        m_selected.clear();
    }
    if (!m_selected.contains(p))
        m_selected.append(p);
    // A row that is off screen is only recorded; configureCell shows its selection when its cell
    // appears.
    if (TableViewCell* c = cellForRowAtIndexPath(p))
        c->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(p, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& p, bool animated)
{
    // Deselecting a row that is not selected or not on screen only updates the list.
    m_selected.removeAll(p);
    if (TableViewCell* c = cellForRowAtIndexPath(p))
        c->setSelected(false, animated);
}

void TableView::setEditing(bool editing, bool animated)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    m_confirming = {-1, -1};
    // Selections of one mode do not carry into the other.
    for (const IndexPath& p : m_selected)
        if (TableViewCell* c = cellForRowAtIndexPath(p))
            c->setSelected(false);
    m_selected.clear();
    for (auto& [p, cell] : m_visible) {
        configureCell(cell, p);
        // configureCell has already set editing without animation; this call repeats it with the
        // caller's animation flag.
        cell->setEditing(editing && (!m_dataSource || m_dataSource->canEditRowAtIndexPath(this, p)), animated);
    }
}

void TableView::showDeleteConfirmation(const IndexPath& p)
{
    // Refused for a row that does not exist, one the data source will not edit, or one whose
    // delegate style is not Delete.
    if (!m_layout.isValid(p) || (m_dataSource && !m_dataSource->canEditRowAtIndexPath(this, p)))
        return;
    if (m_delegate && m_delegate->editingStyleForRowAtIndexPath(this, p) != TableViewCellEditingStyle::Delete)
        return;
    // Only one row confirms at a time: the old cell hides its button before m_confirming moves.
    if (TableViewCell* old = cellForRowAtIndexPath(m_confirming))
        old->setShowsDeleteConfirmation(false);
    m_confirming = p;
    if (TableViewCell* c = cellForRowAtIndexPath(p))
        configureCell(c, p);
}

void TableView::tapAtPoint(Point point)
{
    const IndexPath p = m_layout.rowAt(point.y);
    // A delete button that shows takes the tap, or any tap elsewhere hides it.
    if (m_layout.isValid(m_confirming)) {
        const IndexPath confirming = m_confirming;
        m_confirming = {-1, -1};
        TableViewCell* cell = cellForRowAtIndexPath(confirming);
        // The button is hit only when the tap lands on the confirming row and inside its delete
        // rect, in cell coordinates.
        const bool onButton = cell && p == confirming && cell->deleteConfirmationRect().contains(cell->convertPointFrom(point, this));
        if (cell)
            cell->setShowsDeleteConfirmation(false);
        if (onButton) {
            // A tap on the button goes to the data source as a Delete commit and is handled no
            // further.
            if (m_dataSource) {
                m_dataSource->commitEditingStyle(this, TableViewCellEditingStyle::Delete, confirming);
                return;
            }
        }
        // Outside editing, any tap while a confirmation showed is used up hiding it. In editing
        // mode, a tap on the same visible row carries on to the handling below.
        if (!m_editing || !cell || p != confirming)
            return;
    }
    if (!m_layout.isValid(p))
        return;
    TableViewCell* cell = cellForRowAtIndexPath(p);
    // In single-row editing, a tap on the editing control reveals the delete button. Taps
    // elsewhere select only if m_allowsSelectionEditing is set.
    if (m_editing && cell && !m_allowsMultipleEditing) {
        const Point local = cell->convertPointFrom(point, this);
        if (cell->editingControlRect().contains(local)) {
            showDeleteConfirmation(p);
            return;
        }
        if (!m_allowsSelectionEditing)
            return;
    }
    if (!m_editing && !m_allowsSelection)
        return;
    if (m_delegate && !m_delegate->shouldHighlightRowAtIndexPath(this, p))
        return;
    // With multiple selection, a second tap on a selected row turns it off.
    if (multiSelecting() && m_selected.contains(p)) {
        deselectRowAtIndexPath(p, false);
        if (m_delegate)
            m_delegate->didDeselectRowAtIndexPath(this, p);
        return;
    }
    if (!multiSelecting()) {
        // A copy is iterated, because deselectRowAtIndexPath removes entries from m_selected.
        const QList<IndexPath> previous = m_selected;
        for (const IndexPath& old : previous) {
            if (old == p)
                continue;
            deselectRowAtIndexPath(old, false);
            if (m_delegate)
                m_delegate->didDeselectRowAtIndexPath(this, old);
        }
    }
    selectRowAtIndexPath(p, false);
    // The screen the row lies on, shown as the tap came.
    QPointer<ViewController> screen;
    // Walks up the superviews to the nearest view controller that has appeared. It is captured
    // before the delegate runs, so the check afterwards can tell whether that screen is still
    // shown.
    for (View* v = this; v && !screen; v = v->superview())
        if (ViewController* vc = v->viewController(); vc && vc->isAppeared())
            screen = vc;
    // The QPointer lets the final check skip the table if the delegate destroyed it.
    QPointer<TableView> self(this);
    if (m_delegate)
        m_delegate->didSelectRowAtIndexPath(this, p);
    // A tap that opened nothing (its screen still shown, nothing laid over it) leaves no row
    // grey; one that opened a screen keeps its row selected until this screen shows again.
    if (self && screen && screen->isAppeared() && !multiSelecting() && m_selected.contains(p))
        deselectRowAtIndexPath(p, true);
}

void TableView::deselectTappedRows(bool animated)
{
    // Multiple selection keeps its rows. Otherwise each selected row is cleared, iterating a copy
    // because deselecting edits m_selected.
    if (multiSelecting())
        return;
    const QList<IndexPath> selected = m_selected;
    for (const IndexPath& p : selected)
        deselectRowAtIndexPath(p, animated);
}

} // namespace ui
