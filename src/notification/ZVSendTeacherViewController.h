#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVGetGraderGroupArrModel.h"
#include "ZVPickedReceivers.h"
#include "changeRelativeIdDelegate.h"
#include "changeTeacherIdDelegate.h"

#include <QList>
#include <memory>

namespace ui {
class Button;
}

// The colleague picker ("选择同事"): the groups of "member/GetGroups" with their members. A group's
// mark picks or unpicks all its members; a tap on a group slides in its member panel, where
// members are picked one by one or all at once, and "确定" slides it out. "完成" closes the picker
// and hands the picked ids and names and the group list with its marks to the delegate
// (changeTeacherIdDelegate). A colleague in two groups is picked once. The picker works on its
// own copy of the group list it is given, so leaving with the back button changes nothing for the
// opener. Without groups handed in it asks for them under "加载中..."; a load that fails says why
// in the list with "点击重新加载", and a tap asks again.
class ZVSendTeacherViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public changeRelativeIdDelegate {
    Q_OBJECT
public:
    // Seconds the member panel takes to slide in or out.
    static constexpr double kSlideDuration = 1.0;

    ZVSendTeacherViewController();

    void setDelegate(changeTeacherIdDelegate* delegate) { m_delegate = delegate; }
    void setBackArr(const QList<std::shared_ptr<ZVGetGraderGroupArrModel>>& backArr) { m_backArr = backArr; }

    const QList<std::shared_ptr<ZVGetGraderGroupArrModel>>& groupArr() const { return m_groupArr; }
    const QStringList& userIdArr() const { return m_picked.ids(); }
    const QStringList& teacherNameArr() const { return m_picked.names(); }
    const QStringList& searchArr() const { return m_searchArr; }

    ui::TableView* tableView() const { return m_tableView; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    // The member panel of the group opened last, its select-all button and the strip beside it
    // (nullptr before the first opening).
    ui::TableView* userTableView() const { return m_userTableView; }
    ui::Button* headButton() const { return m_headButton; }
    ui::View* grayView() const { return m_grayView; }
    ui::Button* panelSureButton() const { return m_panelSureButton; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void postGetGroup();
    void chooseClick(int row);
    void drawTableView(int row);
    void allClick();
    void sureClick();
    void rightClcik();
    // The grey strip beside the open panel takes taps so that nothing under it does.
    void tapClick() {}

    void changeRelative(const QStringList& relativeIds) override;

    int numberOfRowsInSection(ui::TableView* tableView, int) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ZVGetGraderGroupArrModel> openGroup() const { return m_groupArr.value(m_indexpath); }
    void markGroup(const std::shared_ptr<ZVGetGraderGroupArrModel>& group, bool on);
    void markMember(const std::shared_ptr<ZVGetGraderModelUserArrModel>& member, bool on);
    // True when every member of the group is marked (also for a group without members).
    static bool everyMemberMarked(const ZVGetGraderGroupArrModel& group);

    changeTeacherIdDelegate* m_delegate = nullptr;
    QList<std::shared_ptr<ZVGetGraderGroupArrModel>> m_backArr;
    QList<std::shared_ptr<ZVGetGraderGroupArrModel>> m_groupArr;
    ZVPickedReceivers m_picked;
    QStringList m_searchArr;
    int m_indexpath = -1;

    ui::TableView* m_tableView = nullptr;
    ui::TableView* m_userTableView = nullptr;
    ui::Button* m_headButton = nullptr;
    ui::Button* m_panelSureButton = nullptr;
    ui::View* m_grayView = nullptr;
    ZVContentLoad m_load;
};
