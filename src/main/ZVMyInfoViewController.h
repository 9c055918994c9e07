#pragma once
#include "AlertManager.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ZVContentViewController.h"
#include "ZVKeptAccountFields.h"

#include <QList>
#include <QMap>
#include <memory>

namespace ui {
class TableView;
} // namespace ui
class ZVMyInfoTopView;

// The "我的信息" menu row: the user's header, which opens the account, the rows of the user's
// duty and the fixed rows of settings, about, sharing and the version check.
class ZVMyInfoViewController : public ZVContentViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    ~ZVMyInfoViewController() override;

    ZVMyInfoTopView* topView();
    ui::TableView* tableView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void reloadTopData();
    void getUserInfo();
    // The duty rows, each {"title", "icon"}: a teacher also manages the teaching.
    static QList<QMap<QString, QString>> getArray(const QString& dutyId);
    static QList<QMap<QString, QString>> systemArray();
    void infoViewClick();
    // The share page at the root of the product's web site.
    static QString shareURL();
    void checkVersion();

    int numberOfSectionsInTableView(ui::TableView*) override { return 2; }
    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 50; }
    double heightForHeaderInSection(ui::TableView*, int) override { return 14; }
    double heightForFooterInSection(ui::TableView*, int) override { return 0.01; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    QList<QMap<QString, QString>> rows(int section) const;
    void push(ui::ViewController* next);

    ZVMyInfoTopView* m_topView = nullptr;
    ui::TableView* m_tableView = nullptr;
    std::unique_ptr<AlertManager> m_alertManager;
    // An avatar whose save got no answer shows in the header as the school holds it.
    ZVKeptAccountFields m_kept{this, {}};
};
