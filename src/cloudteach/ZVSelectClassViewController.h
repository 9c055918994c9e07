#pragma once
#include "IndexPath.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVGradeModel.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace ui {
class Button;
} // namespace ui

// "选择班级": the teacher's classes grouped by grade, chosen one by one, by whole grades or all
// at once, and handed back to the task composer on "确定". The choice is kept as positions in
// the grade list (section = grade, row = class) in the order chosen, plus the fully chosen
// grades as decimal texts of their positions. Classes that could not be loaded leave the page
// that says why in the list's place, and the earlier choice waits for them.
class ZVSelectClassViewController : public ui::ViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    using SelectClassIdBlock =
        std::function<void(const QList<std::shared_ptr<ZVClassModel>>& classes, const QList<ui::IndexPath>& positions, const QStringList& grades)>;
    static constexpr double kGroupDelay = 0.25;
    static constexpr int kGradeButtonTag = 200;
    static constexpr int kClassButtonTag = 1000;

    ZVSelectClassViewController();
    ~ZVSelectClassViewController() override;

    // Set by the opener before the push (copies of what it kept; empty lists the first time).
    QString gradeNumStr;
    QList<ui::IndexPath> arrayForIndexPathOfSelectData;
    QStringList arrayForSelectSection;
    SelectClassIdBlock selectClassIdBlock;

    void viewDidLoad() override;

    // The header's check button tag of a grade, and a class row's.
    static int gradeTag(int grade) { return kGradeButtonTag + grade; }
    static int classTag(const ui::IndexPath& p) { return kClassButtonTag + kClassButtonTag * p.section + p.row; }

    // The actions, as the buttons call them.
    void didClickButtonForSelectClass(int grade);
    void didClickButtonForSelectAllClass();
    void didClickButtonForFinish();
    void didClickButtonForCancel();

    // What the screen holds and shows, for its tests.
    const QList<std::shared_ptr<ZVGradeModel>>& gradeArray() const { return m_gradeArray; }
    QString isGetAllClass() const { return m_isGetAllClass; }
    ui::TableView* mainTableView() const { return m_mainTableView; }
    ui::Button* allClassButton() const { return m_allClassButton; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    bool isGradeSelected(int grade) const { return arrayForSelectSection.contains(QString::number(grade)); }

private:
    int numberOfSectionsInTableView(ui::TableView*) override { return int(m_gradeArray.size()); }
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    ui::View* viewForHeaderInSection(ui::TableView* tableView, int section) override;
    double heightForHeaderInSection(ui::TableView*, int) override { return 52; }
    double heightForFooterInSection(ui::TableView*, int) override { return 0.1; }
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    void requestClasses();
    void classesAnswered(const QList<std::shared_ptr<ZVGradeModel>>& grades, const QString& error);
    void dropPositionsNotListed();
    int classCount(int grade) const;
    bool isGradeFull(int grade) const;
    void chooseMissingClasses(int grade);
    void removeGrade(int grade);
    void appendGrade(int grade);
    void syncAllClassButton();

    QList<std::shared_ptr<ZVGradeModel>> m_gradeArray;
    QString m_isGetAllClass = QStringLiteral("0");
    ui::TableView* m_mainTableView = nullptr;
    ui::Button* m_allClassButton = nullptr;
    ZVContentLoad m_load;
};
