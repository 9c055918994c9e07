/*
 * Declares the list screen as its own table data source and delegate, and as a receiver of the
 * chosen child. The child must be set before viewDidLoad, because the first request reads it
 * there. Each class gets a section holding one row, so the gaps between cards come from the
 * 8-point header and the 7-point footer.
 */
#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVChildrenInfoInput.h"
#include "ZVContentLoad.h"
#include "ZVSchoolClassInfo.h"

#include <QList>
#include <memory>
#include <optional>

// "名校课堂": the elite-school classes one child follows, one card per class; a card opens the
// class's timeline for the same child.
class ZVEliteClassListViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ZVChildrenInfoInput {
    Q_OBJECT
public:
    ZVEliteClassListViewController();
    ~ZVEliteClassListViewController() override;

    const std::shared_ptr<ZVChildrenInfo>& childrenInfo() const { return m_childrenInfo; }
    void setChildrenInfo(std::shared_ptr<ZVChildrenInfo> childrenInfo) override { m_childrenInfo = std::move(childrenInfo); }
    // Missing until the first accepted answer.
    const std::optional<QList<std::shared_ptr<ZVSchoolClassInfo>>>& dataSource() const { return m_dataSource; }
    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void loadRequestData();

    // There is one section per class, each holding a single card, so index paths are read by
    // section, not by row.
    int numberOfSectionsInTableView(ui::TableView*) override { return m_dataSource ? int(m_dataSource->size()) : 0; }
    int numberOfRowsInSection(ui::TableView*, int) override { return 1; }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView*, int) override { return 8; }
    double heightForFooterInSection(ui::TableView*, int) override { return 7; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ZVChildrenInfo> m_childrenInfo;
    std::optional<QList<std::shared_ptr<ZVSchoolClassInfo>>> m_dataSource;
    ui::TableView* m_tableView = nullptr;
    // The loader holds a callback that runs the same request again, so it can reload without the
    // screen's help.
    ZVContentLoad m_load{[this] { loadRequestData(); }};
};
