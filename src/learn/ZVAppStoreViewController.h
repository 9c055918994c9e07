/*
 * Declares the app-centre list screen. It receives its child through the ZVChildrenInfoInput
 * override, which only stores the shared record, and keeps the fetched entries in m_dataSource.
 * The table's row count is the size of that list.
 */
#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVChildrenInfoInput.h"
#include "ZVContentLoad.h"
#include "ZVStoreInfo.h"

#include <QList>
#include <memory>

// "应用中心": the learning apps the server offers one child, under a banner; a row opens the
// app's detail page.
class ZVAppStoreViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ZVChildrenInfoInput {
    Q_OBJECT
public:
    ZVAppStoreViewController();
    ~ZVAppStoreViewController() override;

    const std::shared_ptr<ZVChildrenInfo>& childrenInfo() const { return m_childrenInfo; }
    // Takes the opener's record by move. Both sides then hold the same object, so a later change
    // to it is seen here.
    void setChildrenInfo(std::shared_ptr<ZVChildrenInfo> childrenInfo) override { m_childrenInfo = std::move(childrenInfo); }
    const QList<std::shared_ptr<ZVStoreInfo>>& dataSource() const { return m_dataSource; }
    ui::TableView* tableView() const { return m_tableView; }
    ui::View* topView() const { return m_topView; }

    void viewDidLoad() override;
    void loadRequestData();

    // The same count is returned for whichever section is asked.
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    // "应用中心", with "|" and the child's name for a parent.
    static QString appCentreTitle(const std::shared_ptr<ZVChildrenInfo>& child, const QString& otherwise);

private:
    std::shared_ptr<ZVChildrenInfo> m_childrenInfo;
    QList<std::shared_ptr<ZVStoreInfo>> m_dataSource;
    ui::TableView* m_tableView = nullptr;
    ui::View* m_topView = nullptr;
    // The loader's callback is loadRequestData, the same fetch that viewDidLoad starts.
    ZVContentLoad m_load{[this] { loadRequestData(); }};
};
