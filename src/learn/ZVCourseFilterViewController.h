#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVSubjectModel.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class ZVCourseFilterViewControllerDelegate;

// "科目筛选": the subjects of a class under "全部", the current choice carrying the green
// check. The class timeline presents it in a navigation stack of its own and hands it the
// subjects it already knows; without them the filter loads the class's subjects once and hands
// the list back. Every tap, and "取消", closes it.
class ZVCourseFilterViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 53;

    ZVCourseFilterViewController();
    ~ZVCourseFilterViewController() override;

    // Set by the opener before it presents the filter; missing the first time.
    const std::optional<QList<std::shared_ptr<ZVSubjectModel>>>& dataArray() const { return m_dataArray; }
    void setDataArray(const std::optional<QList<std::shared_ptr<ZVSubjectModel>>>& list) { m_dataArray = list; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    QString classId() const { return m_classId; }
    void setClassId(const QString& classId) { m_classId = classId; }
    // Not owned: the opener outlives the filter it presents.
    ZVCourseFilterViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVCourseFilterViewControllerDelegate* delegate) { m_delegate = delegate; }

    ui::TableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void loadRequestData();
    void leftCancel();

    int numberOfSectionsInTableView(ui::TableView*) override { return 2; }
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(ui::TableView*, int) override { return 0; }
    double heightForFooterInSection(ui::TableView*, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    std::optional<QList<std::shared_ptr<ZVSubjectModel>>> m_dataArray;
    qint64 m_index = -1;
    QString m_classId;
    ZVCourseFilterViewControllerDelegate* m_delegate = nullptr;
    ui::TableView* m_tableView = nullptr;
    ZVContentLoad m_load{[this] { loadRequestData(); }};
};
