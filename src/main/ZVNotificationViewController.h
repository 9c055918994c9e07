#pragma once
#include "RefreshHeader.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVNoticationModel.h"
#include "changeViewController.h"

#include <QStringList>
#include <memory>


namespace ui {
class Button;
class Control;
class Label;
} // namespace ui

// The right-hand drawer of unread received notifications that every content screen owns. It
// lists them page by page, marks them read, and reports a tapped row to its delegate by the
// row's content type; its two foot buttons post "AlreadyRightHidden" and "rightHidden". The
// owner positions its view and adds it to, and removes it from, the screen.
class ZVNotificationViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    Q_OBJECT
public:
    ZVNotificationViewController();
    ~ZVNotificationViewController() override;

    changeViewController* delegate() const { return m_delegate; }
    void setDelegate(changeViewController* delegate) { m_delegate = delegate; }

    const QList<std::shared_ptr<ZVNoticationModel>>& dataArray() const { return m_dataArray; }
    const QStringList& notIDArr() const { return m_notIDArr; }
    ui::TableView* tableView() const { return m_tableView; }
    ui::Label* nofLabel() const { return m_nofLabel; }
    ui::Button* allSignButton() const { return m_allSignButton; }
    ui::Button* alreadyNotButton() const { return m_alreadyNotButton; }
    ui::Button* sendNotButton() const { return m_sendNotButton; }
    ui::Label* label() const { return m_label; }
    // Laid in the list while its first page could not be loaded; a tap or a pull-down asks again.
    ZVReloadPageView* failedPage() const { return m_load.page(); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // First page (pull-down, and after every accepted mark) and next page (load-more).
    void postUrl();
    void postFootUrl();
    // Marks one row (its "标为已读", by the button's tag), a routed row, or every listed row.
    void alreadybuttonClick(ui::Control* button);
    void sign(const QString& inBoxId);
    void allSignClick();
    void alreadyClick();
    void sendClick();

    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void loadPage(bool first);
    // The first page did not come: the rows or the empty text of an earlier answer stay; a list
    // never answered says why where its rows would be, rather than "暂无通知".
    void firstPageFailed(const QString& reason);
    void markRead(const QString& userKey, const QString& ids);

    changeViewController* m_delegate = nullptr;
    QList<std::shared_ptr<ZVNoticationModel>> m_dataArray;
    QStringList m_notIDArr;
    ui::TableView* m_tableView = nullptr;
    ui::View* m_topBar = nullptr;
    ui::Label* m_nofLabel = nullptr;
    ui::Button* m_allSignButton = nullptr;
    ui::Button* m_alreadyNotButton = nullptr;
    ui::Button* m_sendNotButton = nullptr;
    ui::Label* m_label = nullptr;
    // Shown once a first page has been answered: the list shows what the school holds. The drawer
    // owns the page, so a tap on it finds the drawer alive.
    ZVContentLoad m_load{[this] { m_tableView->refreshHeader()->beginRefreshing(); }};
};
