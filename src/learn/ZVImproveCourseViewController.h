#pragma once
#include "RefCounted.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVChildrenInfo.h"
#include "ZVContentLoad.h"
#include "ZVImproveCourseTableViewCellDelegate.h"
#include "ZVImproveLessonInfo.h"
#include "ZVLessonWorkInfo.h"

#include <QList>
#include <QStringList>
#include <memory>

class ZVImproveCourseTopView;

// One score-improvement course for one student: the progress and badge counts in a header, the
// lessons below, each with its best result, a challenge button and the way to its records.
class ZVImproveCourseViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ZVImproveCourseTableViewCellDelegate {
    Q_OBJECT
public:
    ZVImproveCourseViewController();
    ~ZVImproveCourseViewController() override;

    const std::shared_ptr<ZVChildrenInfo>& childrenInfo() const { return m_childrenInfo; }
    void setChildrenInfo(std::shared_ptr<ZVChildrenInfo> childrenInfo) { m_childrenInfo = std::move(childrenInfo); }
    const std::shared_ptr<ZVLessonWorkInfo>& lessonInfo() const { return m_lessonInfo; }
    void setLessonInfo(std::shared_ptr<ZVLessonWorkInfo> lessonInfo) { m_lessonInfo = std::move(lessonInfo); }
    const QList<std::shared_ptr<ZVImproveLessonInfo>>& dataSource() const { return m_dataSource; }
    ZVImproveCourseTopView* topView();
    ui::TableView* tableView() const { return m_tableView; }

    // The six badge counts of a course: position p holds the count of tier 10 − p.
    static QStringList tierCounts(const ZVLessonWorkInfo& course);

    void viewDidLoad() override;
    void loadRequestData();
    void reloadTopData();
    void reloadData();

    int numberOfSectionsInTableView(ui::TableView*) override { return 1; }
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;

    void coureseCell(ZVImproveCourseTableViewCell* cell, unsigned click) override;

private:
    std::shared_ptr<ZVChildrenInfo> m_childrenInfo;
    std::shared_ptr<ZVLessonWorkInfo> m_lessonInfo;
    QList<std::shared_ptr<ZVImproveLessonInfo>> m_dataSource;
    ui::Strong<ZVImproveCourseTopView> m_topView;
    ui::TableView* m_tableView = nullptr;
    ZVContentLoad m_load{[this] { loadRequestData(); }};
};
