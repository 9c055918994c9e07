#pragma once
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"

#include <QStringList>

// "家庭管理": the cover of the family and the way to its members, over sample families.
class ZVFamilyManageViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    ui::TableView* tableView() const { return m_tableView; }
    // One row per family: the first changes the cover, the others manage the members.
    static QStringList sampleFamilies();
    static QString rowTitle(int row);

    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView*, int) override { return int(sampleFamilies().size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override { return indexPath.row == 0 ? 60 : 50; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    ui::TableView* m_tableView = nullptr;
};
