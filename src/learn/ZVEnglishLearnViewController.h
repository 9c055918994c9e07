/*
 * Declares the category screen as its own data source and delegate, and as a receiver of the
 * chosen child. The child must be set before viewDidLoad, because both the title and the first
 * request read it there. Each category is its own one-row section, so index paths are read by
 * section.
 */
#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVChildrenInfoInput.h"
#include "ZVContentLoad.h"
#include "ZVEnglishLearnType.h"

#include <QList>
#include <memory>

// The spoken-English categories of the chosen child, with their levels and the part done. A
// signed-in student opens a category's word types; for anyone else a category opens nothing.
class ZVEnglishLearnViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ZVChildrenInfoInput {
    Q_OBJECT
public:
    ZVEnglishLearnViewController();
    ~ZVEnglishLearnViewController() override;

    const std::shared_ptr<ZVChildrenInfo>& childrenInfo() const { return m_childrenInfo; }
    void setChildrenInfo(std::shared_ptr<ZVChildrenInfo> childrenInfo) override { m_childrenInfo = std::move(childrenInfo); }
    const QList<std::shared_ptr<ZVEnglishLearnType>>& dataSource() const { return m_dataSource; }
    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void loadData();

    int numberOfSectionsInTableView(ui::TableView*) override { return int(m_dataSource.size()); }
    int numberOfRowsInSection(ui::TableView*, int) override { return 1; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    // A 14-point header spaces each card from the one above, and the 0.01 footer leaves
    // practically no gap below it.
    double heightForHeaderInSection(ui::TableView*, int) override { return 14; }
    double heightForFooterInSection(ui::TableView*, int) override { return 0.01; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ZVChildrenInfo> m_childrenInfo;
    QList<std::shared_ptr<ZVEnglishLearnType>> m_dataSource;
    ui::TableView* m_tableView = nullptr;
    // The loader holds a callback to loadData, so it can run the request again by itself.
    ZVContentLoad m_load{[this] { loadData(); }};
};
