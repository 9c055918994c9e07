#pragma once
#include "TableView.h"
#include "ViewController.h"
#include "ZVAskAgainLater.h"
#include "ZVContentLoad.h"
#include "ZVGradeModel.h"

#include <QList>
#include <memory>

namespace ui {
class Button;
}

// "设置授课班级": the classes the teacher teaches, with removal of those the teacher does not
// manage (never the last one) and adding through the class picker. In the teacher's first-time
// set-up it also ends the set-up with "完成" and hands the window to the home. A class add whose
// answer was lost and which the school could not be asked about is asked about each time the
// list comes into view, and again a while later while the school cannot be asked, so that the
// list shows the class the school took without the teacher leaving it.
class ZVSetClassViewController : public ui::ViewController, private ui::TableViewDataSource, private ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kDeleteTagBase = 1000;
    static constexpr double kAddBarHeight = 50;
    // How long after the school could not be asked about a lost class add the screen, while in
    // view, asks again.
    static constexpr double kLostRetryDelay = ZVAskAgainLater::kLostRetryDelay;

    ZVSetClassViewController();
    ~ZVSetClassViewController() override;

    bool isInitClass() const { return m_isInitClass; }
    void setIsInitClass(bool on) { m_isInitClass = on; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void didClickButtonForAddClass();
    void didClickButtonForDeleteClass(ui::Button* button);
    void didClickButtonForFinish();

    const QList<std::shared_ptr<ZVGradeModel>>& arrayForRequestData() const { return m_arrayForRequestData; }
    const QList<std::shared_ptr<ZVClassModel>>& classArray() const { return m_classArray; }
    QString deleteClassIdStr() const { return m_deleteClassIdStr; }
    ui::View* defaultView() const { return m_defaultView; }
    ui::TableView* mainTableView() const { return m_mainTableView; }
    ui::Button* addButton() const { return m_addButton; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_classArray.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 56; }

    void requestForGetClass();
    void requestForDeleteTeacherClass();
    void requestForTeacherInitFinished();
    void reloadLater();
    // A class add whose answer was lost, from a picker opened here or before: the school is asked
    // whether it holds the class; if it does the teacher is told and the list shows it.
    void settleLostClassAdd();

    bool m_isInitClass = false;
    QList<std::shared_ptr<ZVGradeModel>> m_arrayForRequestData;
    QList<std::shared_ptr<ZVClassModel>> m_classArray;
    QString m_deleteClassIdStr;
    ui::View* m_defaultView = nullptr;
    ui::TableView* m_mainTableView = nullptr;
    ui::Button* m_addButton = nullptr;
    ZVContentLoad m_load;
    ZVAskAgainLater m_askAgain{this};
};
