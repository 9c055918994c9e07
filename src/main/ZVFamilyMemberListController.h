/*
 * Declares the member management screen as its own table source and delegate, with a tag for the
 * 更多 button and an action sheet made on demand.
 */
#pragma once
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"

#include <QStringList>

class ActionSheetManager;

// "成员管理": the members of a family, each with a "更多" button, and "邀请成员" in the bar.
class ZVFamilyMemberListController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    // The tag set on every cell's 更多 button, marking it among the cell's views.
    static constexpr int kMoreTag = 31;

    ui::TableView* tableView() const { return m_tableView; }
    static QStringList sampleMembers();

    void viewDidLoad() override;
    void inviteMember();
    void moreClick();

    // The count comes from sampleMembers, the same list the cells read.
    int numberOfRowsInSection(ui::TableView*, int) override { return int(sampleMembers().size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 60; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    ui::TableView* m_tableView = nullptr;
    // Stays null until the first 更多 tap.
    ActionSheetManager* m_actionSheet = nullptr;
};
