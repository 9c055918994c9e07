#pragma once
#include "RefCounted.h"
#include "TableView.h"
#include "ViewController.h"
#include "XFFileEntity.h"
#include "ZVAddReSourceViewControllerDelegate.h"
#include "ZVBookModel.h"
#include "ZVContentLoad.h"
#include "ZVResourceFileViewHideDelegate.h"
#include "ZVSoundRecordView.h"

#include <QJsonArray>
#include <QList>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZVAddReSourceViewController;

// "上传资源": the lessons of one textbook by unit; a lesson slides in the add-resource panel,
// whose media are uploaded block by block and then registered under the lesson on the cloud
// disk. "切换" shows another of the teacher's textbooks. Lessons that could not be loaded leave
// no placeholder textbook: the page over the list says why and offers another try. A
// registration whose answer was lost is asked about before the lesson's next one, from any
// opening of the screen and after the app started again.
class ZVResourceHomeViewController : public ui::ViewController,
                                     private ui::TableViewDataSource,
                                     private ui::TableViewDelegate,
                                     public ZVAddReSourceViewControllerDelegate,
                                     public ZVResourceFileViewHideDelegate,
                                     public ZVSoundRecordViewDelegate {
    Q_OBJECT
public:
    static constexpr double kSlideDuration = 0.25;
    static constexpr double kHeaderHeight = 80;

    ZVResourceHomeViewController();
    ~ZVResourceHomeViewController() override;

    void viewDidLoad() override;
    // The lessons of the textbook shown (the teacher's own at first).
    void loadData();
    void changeCourse();

    // The cloud-disk record of each file, in list order.
    static QJsonArray arrayFromFileEntitys(const QList<std::shared_ptr<XFFileEntity>>& files);
    // The header's name line after the subject: the book name without the subject at its start
    // and the grade and term at its end when it has both, otherwise the whole name.
    static QString nameLineMiddle(const ZVBookModel& book);

    // Panel delegate.
    void dismissVC(ZVAddReSourceViewController* panel) override;
    void comfirmVC(ZVAddReSourceViewController* panel) override;
    void reSourceVCDidSelectedFileType(ZVAddReSourceViewController* panel, int type) override;
    void reSourceVCDidSelectedFileTypeWithInfo(ZVAddReSourceViewController* panel, int type, const QVariantMap& info) override;
    void reSourceVCDidSelectedFileTypeFileURL(ZVAddReSourceViewController* panel, int type, const QString& fileURL) override;
    // Puts away the screen shown over this one and goes back to the start of the stack.
    void dissmissViewController(ui::ViewController* viewController) override;
    // Recorder delegate.
    void completeWithInfo(ZVSoundRecordView* soundView, std::shared_ptr<ZVFileModel> info) override;

    QString bookId() const { return m_bookId; }
    const std::shared_ptr<ZVBookModel>& bookModel() const { return m_bookModel; }
    const QList<std::shared_ptr<ZVUnitModel>>& dataSource() const { return m_dataSource; }
    std::shared_ptr<ZVLessonModel> currentLesson() const { return m_currentLesson; }
    std::shared_ptr<ZVLessonModel> modelFromIndexPath(const ui::IndexPath& indexPath) const;
    const QJsonArray& uploadFiles() const { return m_uploadFiles; }
    ZVAddReSourceViewController* panel() const { return m_panel.get(); }
    ui::TableView* tableView() const { return m_tableView; }
    ui::ImageView* photoView() const { return m_photoView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* classLabel() const { return m_classLabel; }
    ui::Button* switchButton() const { return m_switchButton; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    // What the teacher is told when the lesson holds a lost registration of `held` files and
    // other files were confirmed since: `notSent` of them stay in the panel, not registered.
    static QString heldOtherFilesText(int held, int notSent);

private:
    // Uploads the panel's files, then registers those that got a key under the lesson.
    void uploadAndRegister(ZVAddReSourceViewController* panel);
    int numberOfSectionsInTableView(ui::TableView*) override { return int(m_dataSource.size()); }
    int numberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    ui::View* viewForHeaderInSection(ui::TableView* tableView, int section) override;
    double heightForHeaderInSection(ui::TableView*, int) override { return 32; }
    double heightForFooterInSection(ui::TableView*, int) override { return 0; }
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    ui::View* makeTopView(double width);
    void reloadTopViewData();
    void slideOut();
    void presentPicker(int maxCount, bool video);
    void loadBook(const QString& bookId);

    QString m_bookId = QStringLiteral("");
    std::shared_ptr<ZVBookModel> m_bookModel;
    QList<std::shared_ptr<ZVUnitModel>> m_dataSource;
    std::shared_ptr<ZVLessonModel> m_currentLesson;
    QJsonArray m_uploadFiles;
    ui::Strong<ZVAddReSourceViewController> m_panel;
    ui::TableView* m_tableView = nullptr;
    ui::ImageView* m_photoView = nullptr;
    ui::Label* m_nameLabel = nullptr;
    ui::Label* m_classLabel = nullptr;
    ui::Button* m_switchButton = nullptr;
    ZVContentLoad m_load;
};
