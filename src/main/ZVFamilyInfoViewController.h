/*
 * Declares the family information screen as its own table source and delegate over sample members,
 * with the tile grid's geometry as public constants.
 */
#pragma once
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"

#include <QList>
#include <QStringList>

class ZVFamilyInfoView;

// "家庭信息" of one family: its picture and class, then a tile for each member.
class ZVFamilyInfoViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    // Used both for the members row height and for each tile's frame, so the two always agree.
    static constexpr int kTilesPerRow = 4;
    static constexpr double kTileHeight = 100;

    ui::TableView* tableView() const { return m_tableView; }
    static QStringList sampleMembers();
    // Returns a copy of the tiles made by the most recently built members cell.
    QList<ZVFamilyInfoView*> memberTiles() const { return m_tiles; }

    void viewDidLoad() override;
    // Managing a family is not offered yet.
    void manageClick() {}

    // Always two sections of one row each: the header row and the member grid.
    int numberOfSectionsInTableView(ui::TableView*) override { return 2; }
    int numberOfRowsInSection(ui::TableView*, int) override { return 1; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    // No row highlights when touched.
    bool shouldHighlightRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return false; }

private:
    ui::TableView* m_tableView = nullptr;
    QList<ZVFamilyInfoView*> m_tiles;
};
