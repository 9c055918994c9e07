#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVRoleModel.h"
#include "ZVUserModel.h"

#include <functional>
#include <memory>

class ZVRoleListViewController;

// How the role list tells the side menu that it closes: 0 without a switch, 1 after the
// signed-in account was switched.
class ZVRoleListViewControllerDelegate {
public:
    virtual ~ZVRoleListViewControllerDelegate() = default;
    virtual void dismissRoleVC(ZVRoleListViewController* /*list*/, unsigned /*roleType*/) {}
};

// The person's linked accounts, over the side menu: the signed-in one checked, another one
// switched to without a password ("system/changeRole", then "member/getUserInfo" with the new
// token; both answers replace the signed-in state).
class ZVRoleListViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    Q_OBJECT
public:
    ZVRoleListViewController();
    ~ZVRoleListViewController() override;

    ZVRoleListViewControllerDelegate* roleDelegate() const { return m_roleDelegate; }
    void setRoleDelegate(ZVRoleListViewControllerDelegate* d) { m_roleDelegate = d; }

    ui::TableView* tableView();
    const QList<std::shared_ptr<ZVRoleModel>>& dataArray() const { return m_dataArray; }
    qint64 checkIndex() const { return m_checkIndex; }
    // Moves the check mark from the old index's account to the new one's (shown at the next reload).
    void setCheckIndex(qint64 index);
    std::shared_ptr<ZVUserModel> userModel() const { return m_userModel; }
    QString token() const { return m_token; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Told after every switch has replaced the signed-in state (the application follows the
    // new account with what it keeps per user, such as the push alias).
    static void setAccountSwitchedHandler(std::function<void()> handler);

    // The accounts, asked for each time the list appears; only the latest request's answer
    // counts. A list never answered says why under its header, and a tap asks again.
    void addData();
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    void completeClick();
    void getUserInfo();

    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 90; }
    double heightForHeaderInSection(ui::TableView*, int) override { return 64; }
    ui::View* viewForHeaderInSection(ui::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void tell(unsigned type);
    void switchFailed(qint64 previousIndex);

    ZVRoleListViewControllerDelegate* m_roleDelegate = nullptr;
    QList<std::shared_ptr<ZVRoleModel>> m_dataArray;
    qint64 m_checkIndex = 0;
    // The check mark before the switch under way, given back when it fails.
    qint64 m_checkBeforeSwitch = -1;
    std::shared_ptr<ZVUserModel> m_userModel;
    QString m_token;
    // The list owns the page: a tap on it finds the list alive.
    ZVContentLoad m_load{[this] { addData(); }, QStringLiteral("数据请求中...")};
};
