#pragma once
#include "RefCounted.h"
#include "TableView.h"
#include "ZVAllChildViewControllerDelegate.h"
#include "ZVChildrenInfo.h"
#include "ZVContentLoad.h"
#include "ZVContentViewController.h"

#include <QList>
#include <memory>
#include <optional>

class ZVFilterResultView;

// The learning hub, the "云学习" row of students and parents: the apps of the chosen child in
// three sections ("Quilmo", "语音评测", "名校课堂" as the child's flags allow; "课堂重现";
// "应用中心"). A parent picks the child through the filter bar and the child choice screen.
// A row opens its app by class name through ZVScreenRegistry (the shell's pending screen while a
// class is not registered) and hands it the chosen child through ZVChildrenInfoInput.
class ZVCloudLearnViewController : public ZVContentViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ZVAllChildViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kSectionSpacing = 7;

    // One row of the hub: its text, icon and the class of the screen it opens.
    struct App {
        const char* title;
        const char* icon;
        const char* className;
    };

    ZVCloudLearnViewController();
    ~ZVCloudLearnViewController() override;

    // Missing until a reply has given the list.
    const std::optional<QList<std::shared_ptr<ZVChildrenInfo>>>& children() const { return m_children; }
    qint64 index() const { return m_index; }
    bool hasBaby() const { return m_hasBaby; }
    bool hasElite() const { return m_hasElite; }
    // Made on first use; it shows only for parents, as the table's header.
    ZVFilterResultView* topView();
    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;

    void loadChildrenData();
    void reloadDataWithIndex(qint64 index);
    void chooseChild();
    void childVC(ZVAllChildViewController* vc, qint64 didSelectIndex) override;

    // The app of a row, or nullptr where the row lists none.
    const App* appAtIndexPath(const ui::IndexPath& indexPath) const;

    int numberOfSectionsInTableView(ui::TableView*) override { return 3; }
    int numberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(ui::TableView*, int) override { return kSectionSpacing; }
    double heightForFooterInSection(ui::TableView*, int) override { return kSectionSpacing; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    // The child to hand an app: the chosen one, or for a student without children a record of
    // their own id; nullptr when there is none to hand.
    std::shared_ptr<ZVChildrenInfo> childToHandOver() const;

    std::optional<QList<std::shared_ptr<ZVChildrenInfo>>> m_children;
    qint64 m_index = 0;
    bool m_hasBaby = false;
    bool m_hasElite = false;
    ui::Strong<ZVFilterResultView> m_topView;
    ui::TableView* m_tableView = nullptr;
    ZVContentLoad m_load{[this] { loadChildrenData(); }};
};
