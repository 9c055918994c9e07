/*
 * Declares the family menu screen as its own table source and delegate, derived from
 * ZVContentViewController.
 */
#pragma once
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ZVContentViewController.h"

#include <QList>
#include <QPair>

// "家庭信息" as a menu screen: the families of the user with their member counts.
class ZVFamilyListViewController : public ZVContentViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    ui::TableView* tableView() const { return m_tableView; }
    // {name, member count}
    static QList<QPair<QString, int>> sampleFamilies();

    void viewDidLoad() override;

    // The count comes from a fresh sampleFamilies call, so it matches what cellForRowAtIndexPath
    // reads.
    int numberOfRowsInSection(ui::TableView*, int) override { return int(sampleFamilies().size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    // Every row has the same fixed height of 60.
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 60; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    ui::TableView* m_tableView = nullptr;
};
