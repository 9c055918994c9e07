/*
 * Declares a grid collection view, which lays out items through a CollectionViewFlowLayout, along
 * with its data-source and delegate interfaces. The data source supplies the counts, cells and
 * supplementary views. The delegate answers selection events and optional per-section layout
 * questions, in which a negative answer means "use the layout's value". The section kind constants
 * choose between header and footer frames wherever a kind is passed in.
 */
#pragma once
#include "CollectionViewCell.h"
#include "CollectionViewFlowLayout.h"
#include "IndexPath.h"
#include "ReusePool.h"
#include "VisibleCells.h"
#include "ScrollView.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <map>

namespace ui {

class CollectionView;

// Kinds are compared by value, and every place that takes a kind treats anything other than the
// header kind as a footer.
inline const QString CollectionElementKindSectionHeader = QStringLiteral("UICollectionElementKindSectionHeader");
inline const QString CollectionElementKindSectionFooter = QStringLiteral("UICollectionElementKindSectionFooter");

// The data source is called by layoutVisible for each item that newly comes into view, and by
// prepareLayout for the counts.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    // Without an override, every collection has one section.
    virtual int numberOfSectionsInCollectionView(CollectionView*) { return 1; }
    virtual int numberOfItemsInSection(CollectionView* collectionView, int section) = 0;
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) = 0;
    // The default returns null, so no header or footer views appear even where the layout reserves
    // room for them.
    virtual CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView*, const QString& /*kind*/, const IndexPath&)
    {
        return nullptr;
    }
};

// The collection's delegate, with the flow layout's per-item questions; all optional. A size
// method that keeps its default (a negative answer) leaves the layout's own value.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // The select and deselect callbacks come only from taps, not from selectItemAtIndexPath or
    // deselectItemAtIndexPath.
    virtual void didSelectItemAtIndexPath(CollectionView*, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView*, const IndexPath&) {}
    // This is asked only when a tap would select an item; a tap that toggles an item off in
    // multiple selection skips it.
    virtual bool shouldSelectItemAtIndexPath(CollectionView*, const IndexPath&) { return true; }
    // This is called each time a cell is placed for a path that was not already on screen.
    virtual void willDisplayCell(CollectionView*, CollectionViewCell*, const IndexPath&) {}
    // For sizes, only a negative width counts as "no answer".
    virtual Size sizeForItemAtIndexPath(CollectionView*, const IndexPath&) { return {-1, -1}; }
    // Only a negative top counts as "no answer", and then the whole default inset is used.
    virtual EdgeInsets insetForSectionAtIndex(CollectionView*, int) { return {-1, -1, -1, -1}; }
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView*, int) { return -1; }
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView*, int) { return -1; }
    virtual Size referenceSizeForHeaderInSection(CollectionView*, int) { return {-1, -1}; }
    virtual Size referenceSizeForFooterInSection(CollectionView*, int) { return {-1, -1}; }
};

// A grid of items in sections, laid out by a flow layout. As with tables, only the items on
// screen have cells, reused by identifier.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    // The constructor installs the tap recognizer; nothing is laid out until the first reloadData.
    explicit CollectionView(const Rect& frame = {}, const CollectionViewFlowLayout& layout = {}, QWidget* parent = nullptr);
    ~CollectionView() override;

    // Changes made through this reference take effect at the next reloadData, which reruns
    // prepare.
    CollectionViewFlowLayout& collectionViewLayout() { return m_layout; }
    void setCollectionViewLayout(const CollectionViewFlowLayout& layout);
    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(CollectionViewDataSource* ds);
    CollectionViewDelegate* collectionDelegate() const { return m_delegate; }
    void setDelegate(CollectionViewDelegate* delegate);

    using CellFactory = std::function<CollectionViewCell*(const Rect& frame)>;
    using SupplementaryFactory = std::function<CollectionReusableView*(const Rect& frame)>;
    // Identifiers used with the dequeue methods pick their factory here.
    void registerCell(const QString& identifier, CellFactory factory);
    void registerSupplementaryView(const QString& kind, const QString& identifier, SupplementaryFactory factory);
    // A waiting cell of that identifier, else a new one from its factory (a plain cell without one).
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const QString& identifier, const IndexPath& indexPath);
    // The new view's reuse identifier becomes the kind:id key rather than the bare identifier.
    CollectionReusableView* dequeueReusableSupplementaryViewOfKind(const QString& kind, const QString& identifier,
                                                                   const IndexPath& indexPath);

    void reloadData();
    // These three methods ignore their argument and reload everything.
    void reloadSections(const QList<int>&) { reloadData(); }
    // Only the visible items among these are fetched again, and their sizes are not recomputed.
    void reloadItemsAtIndexPaths(const QList<IndexPath>& paths);
    void insertItemsAtIndexPaths(const QList<IndexPath>&) { reloadData(); }
    void deleteItemsAtIndexPaths(const QList<IndexPath>&) { reloadData(); }
    // These counts come from the layout's last prepare, so they are 0 before the first load and
    // lag the data source until a reload.
    int numberOfSections() const { return m_layout.numberOfSections(); }
    int numberOfItemsInSection(int section) const { return m_layout.numberOfItems(section); }

    // These four lookups see only the cells on screen.
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& p) const;
    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    IndexPath indexPathForCell(const CollectionViewCell* cell) const;
    // The point is in content coordinates; the result is {-1, -1} when no item is there.
    IndexPath indexPathForItemAtPoint(Point p) const;
    Rect frameForItem(const IndexPath& p) const { return m_layout.frameForItem(p); }
    CollectionReusableView* supplementaryViewForElementKind(const QString& kind, int section) const;
    void scrollToItemAtIndexPath(const IndexPath& p, bool animated);
    // This counts each distinct cell the first time it is shown, so it shows how well cells are
    // being reused.
    int numberOfCellsCreated() const { return m_cellsCreated; }

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    bool allowsMultipleSelection() const { return m_allowsMultiple; }
    // Turning multiple selection off keeps the current selection until the next select.
    void setAllowsMultipleSelection(bool on) { m_allowsMultiple = on; }
    QList<IndexPath> indexPathsForSelectedItems() const { return m_selected; }
    // Paths outside the layout are ignored.
    void selectItemAtIndexPath(const IndexPath& p, bool animated);
    void deselectItemAtIndexPath(const IndexPath& p, bool animated);
    // A tap as the finger gives it, in content coordinates.
    void tapAtPoint(Point p);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    void sizeDidChange() override;

private:
    void prepareLayout();
    void layoutVisible();
    void recycle(CollectionReusableView* view, bool isCell);
    void placeSupplementary(const QString& kind, int section, std::map<int, CollectionReusableView*>& shown, const Rect& visible);

    CollectionViewFlowLayout m_layout;
    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_delegate = nullptr;
    // Cell factories are keyed by the bare identifier, and supplementary factories by the kind:id
    // key.
    QHash<QString, CellFactory> m_factories;
    QHash<QString, SupplementaryFactory> m_supplementaryFactories;
    // Cells wait under "cell:"-prefixed keys and supplementary views under kind:id, so the two
    // kinds never mix.
    ReusePool<CollectionReusableView> m_pool;
    VisibleCells<CollectionViewCell> m_visible;
    // These map a section to the header or footer view on screen now.
    std::map<int, CollectionReusableView*> m_headers;
    std::map<int, CollectionReusableView*> m_footers;
    // Each view in this set has its destroyed signal wired to this object, which happens once per
    // view.
    QSet<CollectionReusableView*> m_known;
    // The selection survives scrolling because it is kept by path; a reload prunes paths that no
    // longer exist.
    QList<IndexPath> m_selected;
    int m_cellsCreated = 0;
    bool m_loaded = false;
    bool m_allowsSelection = true;
    bool m_allowsMultiple = false;
};

} // namespace ui
