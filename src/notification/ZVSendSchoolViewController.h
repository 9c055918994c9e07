#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVGetGraderGroupArrModel.h"

#include <QList>
#include <memory>

namespace ui {
class Button;
}
class ZVGetGraderModel;

// "选择学校": a picker of schools and areas for notification recipients, with the filter tabs
// "所有市" and "所有区" and a search button. It starts with the top groups; tapping a row adds
// that group's sub-groups below the rows listed and switches to "所有区", which takes taps only
// from then on. It keeps no selection and hands nothing back: "完成" has no action yet, "取消"
// leaves. Nothing in the app opens it yet. The top groups load under "加载中..."; a load that fails
// says why in the list with "点击重新加载", and a tap asks again; a row's sub-groups that fail to
// come say why in a toast and leave the rows as they were.
class ZVSendSchoolViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 40;

    ZVSendSchoolViewController();
    ~ZVSendSchoolViewController() override;

    const QList<std::shared_ptr<ZVGetGraderGroupArrModel>>& groupsArr() const { return m_groupsArr; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // "member/GetGroups" with exactly {userid, duty "", groupid, type, token}; the groups of a
    // reply of state 1 are added to the list.
    void postGetGrader(const QString& groupId, const QString& type);
    void leftClick();
    void searchClick();
    void cityClick();
    void zoneClick();

    ui::TableView* tableView() const { return m_tableView; }
    ui::Button* cancelButton() const { return m_cancelButton; }
    ui::Button* doneButton() const { return m_doneButton; }
    ui::Button* searchButton() const { return m_searchButton; }
    ui::Button* cityButton() const { return m_cityButton; }
    ui::Button* zoneButton() const { return m_zoneButton; }
    ui::View* underline() const { return m_underline; }
    // The clear cover that keeps taps off "所有区" until a row has been tapped.
    ui::View* zoneCover() const { return m_zoneCover; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void drawFilterBar(double width);
    ui::Button* makeTab(const QString& title, double x, double width);
    void drawtableView();
    void groupsArrived(const ZVGetGraderModel& result);

    QList<std::shared_ptr<ZVGetGraderGroupArrModel>> m_groupsArr;
    ZVContentLoad m_load;
    ui::TableView* m_tableView = nullptr;
    ui::Button* m_cancelButton = nullptr;
    ui::Button* m_doneButton = nullptr;
    ui::Button* m_searchButton = nullptr;
    ui::View* m_filterBar = nullptr;
    ui::Button* m_cityButton = nullptr;
    ui::Button* m_zoneButton = nullptr;
    ui::View* m_underline = nullptr;
    ui::View* m_zoneCover = nullptr;
};
