#pragma once
#include "RefCounted.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVAccessoryDetailViewControllerDelegate.h"
#include "ZVBookModel.h"
#include "ZVContentLoad.h"

#include <QList>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZVAccessoryDetailViewController;

// The lesson picker, second step of every publishing road from the cloud-teaching home: the
// add panel's button becomes a task type, the lessons of the teacher's textbook are listed by
// unit, and choosing one opens the composer at once (spoken English) or slides in the
// accessory picker for it. "切换" picks another textbook. Lessons that could not be loaded leave
// no empty textbook: the page over the screen says why and offers another try.
class ZVAccessoryViewController : public ui::ViewController,
                                  private ui::TableViewDataSource,
                                  private ui::TableViewDelegate,
                                  public ZVAccessoryDetailViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr double kSlideDuration = 1.0;

    ZVAccessoryViewController();
    ~ZVAccessoryViewController() override;

    // Set by the opener before the view loads: the add panel's button, 0 to 5.
    unsigned accessoryType() const { return m_accessoryType; }
    void setAccessoryType(unsigned type) { m_accessoryType = type; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void dismissVC(ZVAccessoryDetailViewController* accessoryDetailVC) override;

    // The task type of an add-panel button ("" outside 0 to 5), and the title of a task type.
    static QString taskTypeForAccessoryType(unsigned accessoryType);
    static QString titleForTaskType(const QString& taskType);
    // The textbook rule of the Quilmo / synchronous-classroom button: what the book makes of
    // the task type it had.
    static QString syncTaskType(const ZVBookModel& book, const QString& taskType);

    // What the screen holds and shows, for its tests.
    QString taskType() const { return m_taskType; }
    QString textbookId() const { return m_textbookId; }
    const std::shared_ptr<ZVBookModel>& bookModel() const { return m_bookModel; }
    const QList<std::shared_ptr<ZVUnitModel>>& unitArray() const { return m_unitArray; }
    bool isSelected() const { return m_isSelected; }
    ZVAccessoryDetailViewController* accessoryDetailVC() const { return m_accessoryDetailVC; }
    ui::TableView* mainTableView() const { return m_mainTableView; }
    ui::Label* subjectNameLabel() const { return m_subjectNameLabel; }
    ui::Label* textbookNameLabel() const { return m_textbookNameLabel; }
    ui::Label* gradeNameLael() const { return m_gradeNameLael; }
    ui::Button* switchButton() const { return m_switchButton; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }

private:
    int numberOfSectionsInTableView(ui::TableView*) override { return int(m_unitArray.size()); }
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    ui::View* viewForHeaderInSection(ui::TableView*, int section) override;
    double heightForHeaderInSection(ui::TableView*, int) override { return 32; }
    double heightForFooterInSection(ui::TableView*, int) override { return 0.1; }
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    // The lessons of the textbook (the teacher's own when empty): shown, header and all, once
    // they come.
    void requestLessons(const QString& bookId);
    void assignDataForTextbook();
    void didClickButtonForSiftCourseAndTextbook();
    void removeAccessoryDetail();

    unsigned m_accessoryType = 0;
    QString m_taskType = QStringLiteral("");
    QString m_textbookId = QStringLiteral("");
    std::shared_ptr<ZVBookModel> m_bookModel;
    QList<std::shared_ptr<ZVUnitModel>> m_unitArray;
    bool m_isSelected = false;
    ui::Strong<ZVAccessoryDetailViewController> m_accessoryDetailVC;
    ui::TableView* m_mainTableView = nullptr;
    ui::ImageView* m_coverView = nullptr;
    ui::Label* m_subjectNameLabel = nullptr;
    ui::Label* m_textbookNameLabel = nullptr;
    ui::Label* m_gradeNameLael = nullptr;
    ui::Button* m_switchButton = nullptr;
    ZVContentLoad m_load;
};
