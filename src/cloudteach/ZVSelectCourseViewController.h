/*
 * Declares the subject picker, which serves as its own table's data source and delegate. The
 * opener sets the preset name and the result block before the view loads. The remaining getters
 * expose the loaded subjects, the remembered selection, the request flag, the table and m_load's
 * failure page.
 */
#pragma once
#include "IndexPath.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVCourseModel.h"

#include <QList>
#include <functional>
#include <memory>

// "选择科目": every subject there is, one to be marked; "完成" hands the marked one back.
class ZVSelectCourseViewController : public ui::ViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    using SelecCourseBlock = std::function<void(const QList<std::shared_ptr<ZVCourseModel>>& courses)>;
    // Each row's button gets this base plus its row as tag: row 3 gets 1003.
    static constexpr int kSelectTagBase = 1000;

    ZVSelectCourseViewController();
    ~ZVSelectCourseViewController() override;

    QString courseNameStr() const { return m_courseNameStr; }
    // Compared with each subject's subjectName as rows are drawn; an exact match ticks that row
    // until the teacher picks another.
    void setCourseNameStr(const QString& s) { m_courseNameStr = s; }
    // Called by 完成 with the chosen subjects, before the screen pops.
    void setSelecCourseBlock(SelecCourseBlock block) { m_selecCourseBlock = std::move(block); }

    void viewDidLoad() override;
    void didClickButtonForComplete();

    const QList<std::shared_ptr<ZVCourseModel>>& arrayForRequestData() const { return m_arrayForRequestData; }
    const QList<ui::IndexPath>& indexArrayForSelectedData() const { return m_indexArrayForSelectedData; }
    QString isGetAllSubject() const { return m_isGetAllSubject; }
    ui::TableView* mainTableView() const { return m_mainTableView; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    // Zero rows until the subjects have arrived.
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_arrayForRequestData.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 52; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    void requestSubjects();

    QString m_courseNameStr;
    SelecCourseBlock m_selecCourseBlock;
    QList<std::shared_ptr<ZVCourseModel>> m_arrayForRequestData;
    // Only the first entry decides which row is ticked and which subject 完成 returns.
    QList<ui::IndexPath> m_indexArrayForSelectedData;
    QList<std::shared_ptr<ZVCourseModel>> m_arrayForSelectedData;
    QString m_isGetAllSubject;
    ui::TableView* m_mainTableView = nullptr;
    ZVContentLoad m_load;
};
