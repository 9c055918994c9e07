/*
 * Declares the elite-class about page: a table of class, head-teacher and school introductions
 * under a header picture, plus a photo grid section when the class has pictures. It is both the
 * table's and the grid's data source and delegate, and the delegate of its own translucent
 * navigation bar. The class record stays null until the about request answers, and every section
 * depends on it. The tile side is derived from the margin, gap and column count once the view's
 * width is known.
 */
#pragma once
#include "CollectionView.h"
#include "RefCounted.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVAlphaNavigationBar.h"
#include "ZVContentLoad.h"
#include "ZVSchoolClassInfo.h"

#include <memory>

namespace ui {
class ImageView;
}
class ZVEliteClassInfoView;

// "关于课堂": one elite class introduced under a stretchy header picture: the class, its head
// teacher and its school, each with its introduction, and, when the class has pictures, a grid
// of photo tiles that open the full-screen browser. Like the class timeline it hides the system
// title bar and draws its own.
class ZVEliteClassAboutViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::CollectionViewDataSource,
                                        public ui::CollectionViewDelegate,
                                        public ZVAlphaNavigationBarDelegate {
    Q_OBJECT
public:
    static constexpr int kTileCount = 8;  // the most tiles the photo grid has

    ZVEliteClassAboutViewController();
    ~ZVEliteClassAboutViewController() override;

    QString eliteId() const { return m_eliteId; }
    void setEliteId(const QString& eliteId) { m_eliteId = eliteId; }
    const std::shared_ptr<ZVSchoolClassInfo>& classInfo() const { return m_classInfo; }
    double collectionWidth() const { return m_collectionWidth; }
    ui::TableView* tableView() const { return m_tableView; }
    ZVEliteClassInfoView* classInfoView() const { return m_classInfoView; }
    ZVAlphaNavigationBar* navbar() const { return m_navbar; }
    ui::ImageView* pictureView() const { return m_pictureView; }
    ui::CollectionView* collectionView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void addNavigation();
    void loadRequestData();
    void reloadData();
    void reloadClassInfoData();
    void navigationBarBack(ZVAlphaNavigationBar* bar) override;

    int numberOfSectionsInTableView(ui::TableView*) override;
    int numberOfRowsInSection(ui::TableView*, int) override { return 1; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView*, int) override { return 14; }
    double heightForFooterInSection(ui::TableView*, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView* scrollView) override;

    int numberOfItemsInSection(ui::CollectionView*, int) override;
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;

private:
    double textHeight(const QString& text) const;
    double gridHeight() const;

    QString m_eliteId;
    // Null until the reply arrives; numberOfSectionsInTableView returns zero until then.
    std::shared_ptr<ZVSchoolClassInfo> m_classInfo;
    // The class introduction as plain text taken from its HTML, so it can be measured and shown in
    // a label.
    QString m_classIntr;
    QString m_teachIntr;
    QString m_schoolIntr;
    // The grid's outer margin. The layout insets it by 5 less at the sides, giving 10.
    double m_margin = 15;
    // The gap between tiles, both within a line and between lines.
    double m_padding = 5;
    // Tiles per grid line. It is used as a divisor, and gridHeight divides by one less than it, so
    // it must stay above 1.
    double m_column = 3;
    // Zero until viewDidLoad derives it from the view's width; the grid layout takes it as each
    // tile's side.
    double m_collectionWidth = 0;
    ui::TableView* m_tableView = nullptr;
    // Holds the header view made in viewDidLoad and set as the table's header.
    ui::Strong<ui::View> m_topView;
    ui::ImageView* m_pictureView = nullptr;
    ZVEliteClassInfoView* m_classInfoView = nullptr;
    ZVAlphaNavigationBar* m_navbar = nullptr;
    // Created only by collectionView() and kept here, so the same grid goes back into the fourth
    // section's cell.
    ui::Strong<ui::CollectionView> m_collectionView;
    // The loader's retry callback runs the about request again.
    ZVContentLoad m_load{[this] { loadRequestData(); }};
};
