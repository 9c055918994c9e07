#pragma once
#include "IndexPath.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVKeptAccountFields.h"
#include "ZVLeftMenuModel.h"
#include "ZVRoleListViewController.h"

#include <QHash>
#include <QJsonObject>
#include <memory>

class ZVNavigationController;

namespace ui {
class Button;
}

// The side menu of the signed-in home: a header with the user and the "切换" button that
// opens the role list, and the rows of the user's entry in the side-menu table. Each row's
// stack is made on first choice and kept until a role switch; choosing a row again shows its
// stack back at its root screen.
class ZVLeftMenuViewController : public ui::ViewController,
                                 public ZVRoleListViewControllerDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 160;

    ZVLeftMenuViewController();
    ~ZVLeftMenuViewController() override;

    ui::TableView* tableView() const { return m_tableView; }
    const QList<QList<std::shared_ptr<ZVLeftMenuModel>>>& dataArray() const { return m_dataArray; }
    ui::View* profileView();
    ZVRoleListViewController* roleListVC() const { return m_roleListVC; }
    // The cached stacks by "section-row".
    QHash<QString, ZVNavigationController*> controllerDict() const;
    ui::IndexPath indexPath() const { return m_indexPath; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Rows for the signed-in user: "USERLEFT" when the status is "0", else the duty.
    void changeRole();
    void changeRoleWithKey(const QString& key);
    void loadTopData();
    void userHeadChange();
    void setIndexPath(const ui::IndexPath& indexPath);
    std::shared_ptr<ZVLeftMenuModel> modelWithIndexPath(const ui::IndexPath& indexPath) const;
    // "切换": the role list over the menu.
    void changeRole(ui::Button* button);
    void dismissRoleVC(ZVRoleListViewController* list, unsigned roleType) override;
    void receiveNotication();

    int numberOfSectionsInTableView(ui::TableView*) override { return 2; }
    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    static QString keyFor(const ui::IndexPath& indexPath);

private:
    void showStack(ZVNavigationController* stack);
    void adoptFirstStack();

    ui::TableView* m_tableView = nullptr;
    QList<QList<std::shared_ptr<ZVLeftMenuModel>>> m_dataArray;
    ui::Strong<ui::View> m_profileView;
    QJsonObject m_menuDictionary;
    ui::Strong<ZVRoleListViewController> m_roleListVC;
    QHash<QString, ui::Strong<ZVNavigationController>> m_controllerDict;
    ui::IndexPath m_indexPath{-1, -1};
    // The start-up's stack of the first row is taken into the cache once the menu is in its
    // container; a role switch drops it with the rest.
    bool m_firstStackPending = true;
    // An avatar whose save got no answer shows in the header as the school holds it.
    ZVKeptAccountFields m_kept{this, {}};
};
