#pragma once
#include "IndexPath.h"
#include "ReusePool.h"
#include "VisibleCells.h"
#include "ScrollView.h"
#include "TableLayout.h"
#include "TableViewCell.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <functional>
#include <map>

namespace ui {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

// A list of rows in sections. Only the rows on screen have cells: a cell that scrolls out goes
// to the reuse pool of its identifier and is handed out again for a row that scrolls in. Row,
// header and footer heights come from the delegate at every reload. In the plain style the
// header of the top section stays pinned while its rows pass under it.
class TableView : public ScrollView {
    Q_OBJECT
public:
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* tableDelegate() const { return m_delegate; }
    // The delegate is also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double h) { m_rowHeight = h; setNeedsReload(); }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double h) { m_sectionHeaderHeight = h; setNeedsReload(); }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double h) { m_sectionFooterHeight = h; setNeedsReload(); }
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s);
    View* tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(View* view);
    View* tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(View* view);
    View* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(View* view);

    // Cells
    using CellFactory = std::function<TableViewCell*(const QString& identifier)>;
    void registerCell(const QString& identifier, CellFactory factory);
    // A waiting cell of that identifier, or a new one when a factory is registered, else nullptr.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier, const IndexPath& indexPath);
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    IndexPath indexPathForCell(const TableViewCell* cell) const;   // {-1,-1} when not shown
    IndexPath indexPathForRowAtPoint(Point p) const;
    View* headerViewForSection(int section) const;
    View* footerViewForSection(int section) const;
    // Every cell the table has made (shown and waiting); for tests and measurements.
    int numberOfCellsCreated() const { return m_cellsCreated; }
    int numberOfCellsInPool() const { return m_pool.count(); }

    // Data
    int numberOfSections() const { return m_layout.numberOfSections(); }
    int numberOfRowsInSection(int section) const { return m_layout.numberOfRows(section); }
    void reloadData();
    void reloadSections(const QList<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void reloadRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    // The data source has already changed; the table takes the new counts.
    void insertRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertSections(const QList<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteSections(const QList<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void beginUpdates() {}
    void endUpdates() { reloadData(); }

    Rect rectForRowAtIndexPath(const IndexPath& p) const;
    Rect rectForSection(int section) const;
    Rect rectForHeaderInSection(int section) const;
    void scrollToRowAtIndexPath(const IndexPath& p, TableViewScrollPosition position, bool animated);

    // Selection
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    bool allowsMultipleSelection() const { return m_allowsMultiple; }
    void setAllowsMultipleSelection(bool on) { m_allowsMultiple = on; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionEditing; }
    void setAllowsSelectionDuringEditing(bool on) { m_allowsSelectionEditing = on; }
    bool allowsMultipleSelectionDuringEditing() const { return m_allowsMultipleEditing; }
    void setAllowsMultipleSelectionDuringEditing(bool on) { m_allowsMultipleEditing = on; }
    IndexPath indexPathForSelectedRow() const;   // {-1,-1} when none
    QList<IndexPath> indexPathsForSelectedRows() const;
    void selectRowAtIndexPath(const IndexPath& p, bool animated, TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& p, bool animated);
    // A row chosen by a tap stays selected while what it opened covers its screen, and is
    // deselected when the screen shows again (its screen calls this then); the choices of a
    // multiple selection stay.
    void deselectTappedRows(bool animated);

    // Editing
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);
    // A tap on a row as the finger gives it (point in content coordinates): selection, the
    // editing control, the delete button.
    void tapAtPoint(Point p);
    // Shows the delete button of a row as a swipe to the left does.
    void showDeleteConfirmation(const IndexPath& p);
    IndexPath rowShowingDeleteConfirmation() const { return m_confirming; }

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    void sizeDidChange() override;

private:
    void setNeedsReload();
    void rebuildLayout();
    void layoutVisible();
    void recycle(TableViewCell* cell, const IndexPath& p);
    void configureCell(TableViewCell* cell, const IndexPath& p);
    void placeSupplementary(bool header, int section, std::map<int, View*>& shown, const std::vector<int>& sections);
    View* makeTitleView(const QString& title, bool header) const;
    void dropAllCells();
    void pruneSelection();
    double headerHeightFor(int section) const;
    double footerHeightFor(int section) const;
    bool multiSelecting() const { return m_editing ? m_allowsMultipleEditing : m_allowsMultiple; }

    TableViewStyle m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    TableLayout m_layout;
    double m_rowHeight = 44;
    double m_sectionHeaderHeight;
    double m_sectionFooterHeight;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    View* m_tableHeader = nullptr;
    View* m_tableFooter = nullptr;
    View* m_backgroundView = nullptr;
    QHash<QString, CellFactory> m_factories;
    ReusePool<TableViewCell> m_pool;
    VisibleCells<TableViewCell> m_visible;
    std::map<int, View*> m_headers;
    std::map<int, View*> m_footers;
    QList<IndexPath> m_selected;
    IndexPath m_confirming{-1, -1};
    QSet<TableViewCell*> m_known;
    int m_cellsCreated = 0;
    bool m_loaded = false;
    bool m_reloading = false;
    bool m_laying = false;
    bool m_reloadPending = false;
    bool m_allowsSelection = true;
    bool m_allowsMultiple = false;
    bool m_allowsSelectionEditing = false;
    bool m_allowsMultipleEditing = false;
    bool m_editing = false;
};

} // namespace ui
