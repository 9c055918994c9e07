#pragma once
#include "CollectionView.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVContentLoad.h"
#include "ZVGetClass.h"
#include "ZVGetStudentUserArrModel.h"
#include "ZVGradeModel.h"
#include "ZVNotMemberPopup.h"
#include "ZVPickedReceivers.h"
#include "getClassId.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <memory>

namespace ui {
class Button;
}

// The class picker ("选择班级" for students, "选择家长" for parents): grades as sections, their
// classes as rows; a row, a grade's header button and "所有班级" pick and unpick classes. "完成"
// closes the picker and hands the picked ids and names, the grade list with its marks and the
// all-classes mark to the delegate (getClassId). The picker works on its own copy of the grade list
// it is given, so leaving with the back button changes nothing for the opener. "所有班级" is marked
// exactly when every grade is, and never for a list without classes (one that failed to load): the
// grades decide it, not what the opener heard last.
//
// Without classes handed in by the opener the picker asks for them under "加载中..."; a load that
// fails says why under "所有班级" with "点击重新加载", and a tap asks again.
//
// Each row tap also fetches the members of the tapped class; they are shown only by the member
// window (drawClassStudent), which no control opens.
class ZVSendNotParentsViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::CollectionViewDataSource,
                                       public ui::CollectionViewDelegate {
    Q_OBJECT
public:
    ZVSendNotParentsViewController();

    // Set by the opener before the push.
    void setTitleString(const QString& title) { m_titleString = title; }
    QString titleString() const { return m_titleString; }
    void setDelegate(getClassId* delegate) { m_delegate = delegate; }
    void setSeclectClassName(const QStringList& names) { m_seclectClassName = names; }
    void setBackArr(const QList<std::shared_ptr<ZVGradeModel>>& backArr) { m_backArr = backArr; }

    const QList<std::shared_ptr<ZVGradeModel>>& gradeArr() const { return m_gradeArr; }
    const QStringList& gradeAndClassIDArr() const { return m_picked.ids(); }
    const QStringList& seclectClassName() const { return m_picked.names(); }
    const QList<std::shared_ptr<ZVGetStudentUserArrModel>>& userArr() const { return m_userArr; }
    // The class of a row (grade = section, class = row), or nullptr.
    std::shared_ptr<ZVClassModel> modelFromIndexPath(const ui::IndexPath& indexPath) const;

    ui::View* hintView() const { return m_hintView; }
    ui::TableView* tableView() const { return m_tableView; }
    ui::Button* chooseAllButton() const { return m_chooseAllButton; }
    ui::Button* closeButton() const { return m_closeButton; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    // The check button in a grade's header while the header is shown.
    ui::Button* gradeButton(int section) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void postURL();
    void postGetStudent(const QString& classId);
    void rightClick();
    void chooseAllClick();
    void chooseGradeClick(int section);
    void closeClick();
    // Opens the name search without a delegate; no control of the picker calls it.
    void searchClick();
    // The member window over the whole screen, title bar included: the members of the class tapped
    // last, each with a check that a tap on it toggles. Its "确定" has no action; its close button
    // (closeStudentClick) takes it away and gives the title bar and the table their touches back.
    void drawClassStudent();
    void closeStudentClick();

    const ZVNotMemberPopup& studentPopup() const { return m_studentPopup; }
    ui::CollectionView* studentCollectionView() const { return m_studentPopup.grid(); }
    ui::Button* studentSureButton() const;
    // Whether the member at that place in the window is checked.
    bool isStudentChecked(int item) const { return m_studentChecked.contains(item); }

    int numberOfSectionsInTableView(ui::TableView*) override;
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    ui::View* viewForHeaderInSection(ui::TableView*, int section) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    int numberOfItemsInSection(ui::CollectionView*, int) override;
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;

private:

    void pick(const std::shared_ptr<ZVClassModel>& cls, bool on);
    bool hasClasses() const;
    // Whether the list holds a class and every grade of it is marked: what "所有班级" shows.
    bool everyGradeMarked() const;
    void updateAllMark();

    QString m_titleString;
    getClassId* m_delegate = nullptr;
    QStringList m_seclectClassName;
    QList<std::shared_ptr<ZVGradeModel>> m_backArr;

    QList<std::shared_ptr<ZVGradeModel>> m_gradeArr;
    ZVPickedReceivers m_picked;
    std::shared_ptr<ZVGetClass> m_gradeModel;
    QList<std::shared_ptr<ZVGetStudentUserArrModel>> m_userArr;

    ui::View* m_hintView = nullptr;
    ui::Button* m_closeButton = nullptr;
    ui::TableView* m_tableView = nullptr;
    ui::Button* m_chooseAllButton = nullptr;
    ZVContentLoad m_load;

    ZVNotMemberPopup m_studentPopup;
    QPointer<ui::Button> m_studentSureButton;
    // The members the window was drawn with: a reply arriving while it shows does not move the
    // checks under the teacher's finger.
    QList<std::shared_ptr<ZVGetStudentUserArrModel>> m_studentArr;
    QSet<int> m_studentChecked;
};
