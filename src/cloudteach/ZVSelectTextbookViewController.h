/*
 * Declares the two-pane picker, which serves as data source and delegate of both its tables. The
 * setters are read in viewDidLoad and while cells are drawn, so the opener calls them before
 * pushing. The getters expose the loaded grades, the right pane's items, both recorded selections,
 * the tables and m_load's failure page.
 */
#pragma once
#include "IndexPath.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVModel.h"

#include <QList>
#include <functional>
#include <memory>

// The two-pane picker: grades on the left, the highlighted grade's textbooks ("选择教材") or
// classes ("选择班级") on the right. A textbook goes back to the opener through the block; a
// class is added to the teacher's classes here, and the block only says that it was.
class ZVSelectTextbookViewController : public ui::ViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    using SelectDataBlock = std::function<void(const QList<std::shared_ptr<ZVModel>>& data)>;
    // Each item row's button gets this base plus its row as tag: row 2 gets 1002.
    static constexpr int kSelectTagBase = 1000;

    ZVSelectTextbookViewController();
    ~ZVSelectTextbookViewController() override;

    // Set by the opener before the view loads.
    QString typeStr() const { return m_typeStr; }
    // 选择教材 selects textbook mode and 选择班级 only sets the title; any other value gives the class
    // picker without a title.
    void setTypeStr(const QString& s) { m_typeStr = s; }
    QString courseId() const { return m_courseId; }
    // Sent as subjectId, in textbook mode only.
    void setCourseId(const QString& s) { m_courseId = s; }
    QString textbookIdStr() const { return m_textbookIdStr; }
    // Book id to tick on arrival; cleared once the teacher taps a grade.
    void setTextbookIdStr(const QString& s) { m_textbookIdStr = s; }
    QString oldGradeNameStr() const { return m_oldGradeNameStr; }
    // Grade name to highlight in textbook mode. Left empty, the first-entry rule picks the grade
    // shown instead.
    void setOldGradeNameStr(const QString& s) { m_oldGradeNameStr = s; }
    bool isFirstInto() const { return m_isFirstInto; }
    // Must be set true for the first-entry rule to highlight a grade; with the default false and
    // no matching preset, no grade is white until a tap.
    void setIsFirstInto(bool on) { m_isFirstInto = on; }
    // Textbook mode passes the one chosen book; class mode passes an empty list once the class has
    // been added.
    void setSelectDataBlock(SelectDataBlock block) { m_selectDataBlock = std::move(block); }

    void viewDidLoad() override;
    void didClickButtonForComplete();

    QString isGetAllClass() const { return m_isGetAllClass; }
    QString classId() const { return m_classId; }
    const QList<std::shared_ptr<ZVModel>>& arrayForRequestData() const { return m_arrayForRequestData; }
    const QList<std::shared_ptr<ZVModel>>& arrayForRequestDataOfRightTableView() const { return m_rightData; }
    const QList<ui::IndexPath>& indexArrayForSelectedDataOfLeftTableView() const { return m_leftSelection; }
    const QList<ui::IndexPath>& indexArrayForSelectedDataOfRightTableView() const { return m_rightSelection; }
    ui::TableView* leftTableView() const { return m_leftTableView; }
    ui::TableView* rightTableView() const { return m_rightTableView; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    // Exact comparison: any other string, the empty one included, means class mode.
    bool isTextbookMode() const { return m_typeStr == u"选择教材"; }
    QList<std::shared_ptr<ZVModel>> rightItemsOfGrade(int row) const;

    int numberOfRowsInSection(ui::TableView* tableView, int) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    ui::TableViewCell* gradeCell(ui::TableView* tableView, const ui::IndexPath& indexPath);
    ui::TableViewCell* itemCell(ui::TableView* tableView, const ui::IndexPath& indexPath);
    void showRightItems(const QList<std::shared_ptr<ZVModel>>& items);
    void addTeacherClass();
    // The grades with their textbooks or classes.
    void requestGrades();

    QString m_typeStr;
    QString m_courseId;
    QString m_textbookIdStr;
    QString m_oldGradeNameStr = QStringLiteral("");
    bool m_isFirstInto = false;
    QString m_isGetAllClass;
    QString m_classId = QStringLiteral("");
    SelectDataBlock m_selectDataBlock;
    QList<std::shared_ptr<ZVModel>> m_arrayForRequestData;
    // Items of the highlighted grade, which the right table shows.
    QList<std::shared_ptr<ZVModel>> m_rightData;
    // Recorded grade; only its first entry is used.
    QList<ui::IndexPath> m_leftSelection;
    // Recorded item; only its first entry is used, both for the tick and for 完成.
    QList<ui::IndexPath> m_rightSelection;
    // The one record that 完成 passes to the block.
    QList<std::shared_ptr<ZVModel>> m_arrayForSelectedDataOfRightTableView;
    ui::TableView* m_leftTableView = nullptr;
    ui::TableView* m_rightTableView = nullptr;
    ZVContentLoad m_load;
};
