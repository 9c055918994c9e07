#pragma once
#include "CollectionView.h"
#include "GestureRecognizer.h"
#include "IndexPath.h"
#include "PhotoPickerController.h"
#include "RefCounted.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVAccessoryDetailViewControllerDelegate.h"
#include "ZVBaseHTTPTool.h"
#include "ZVContentLoad.h"
#include "ZVDefaultPageView.h"
#include "ZVFileModel.h"
#include "ZVModel.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZVAccessoryTwoCollectionViewCell;

// The panel that slides in over the lesson list once a lesson is chosen: what the task will
// carry. A list of the lesson's cloud works (preview, Quilmo, courseware), a grid of them
// (synchronous classroom), a grid of the lesson's cloud resources with a type filter and a
// second tab of local photos and one video (electronic homework), or local photos alone
// (blackboard notes). Its confirm button opens the task composer with the choice; the composer
// can hand the teacher back with its form saved. It is never pushed or presented: the lesson
// picker lays its view over the navigation container and presents and pushes for it. Cloud
// items that could not be loaded leave no empty list: the page in their place says why, and a
// tap on it (or on 云端资源 again) asks again.
class ZVAccessoryDetailViewController : public ui::ViewController,
                                        private ui::TableViewDataSource,
                                        private ui::TableViewDelegate,
                                        private ui::CollectionViewDataSource,
                                        private ui::CollectionViewDelegate,
                                        private ui::PhotoPickerControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxAccessories = 9;
    static constexpr int kDeleteTagBase = 1000;

    ZVAccessoryDetailViewController();
    ~ZVAccessoryDetailViewController() override;

    // Set by the lesson picker before the view loads.
    ZVAccessoryDetailViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVAccessoryDetailViewControllerDelegate* delegate) { m_delegate = delegate; }
    QString taskType() const { return m_taskType; }
    void setTaskType(const QString& taskType) { m_taskType = taskType; }
    unsigned accessoryType() const { return m_accessoryType; }
    void setAccessoryType(unsigned type) { m_accessoryType = type; }
    QString lessonId() const { return m_lessonId; }
    void setLessonId(const QString& id) { m_lessonId = id; }
    QString lessonName() const { return m_lessonName; }
    void setLessonName(const QString& name) { m_lessonName = name; }
    QString bookId() const { return m_bookId; }
    void setBookId(const QString& id) { m_bookId = id; }
    QString gradeNumStr() const { return m_gradeNumStr; }
    void setGradeNumStr(const QString& s) { m_gradeNumStr = s; }
    QString courseNameStr() const { return m_courseNameStr; }
    void setCourseNameStr(const QString& s) { m_courseNameStr = s; }

    void viewDidLoad() override;

    // Asks the delegate to close the panel.
    void dismissSelf();

    // What the picker holds and shows, for its tests.
    QString siftType() const { return m_siftType; }
    QString defaultTipStr() const { return m_defaultTipStr; }
    const QList<std::shared_ptr<ZVModel>>& arrayForRequestData() const { return m_arrayForRequestData; }
    const QList<ui::IndexPath>& indexSetForSelectedRequestData() const { return m_selected; }
    const QList<std::shared_ptr<ZVFileModel>>& arrayForLocalData() const { return m_arrayForLocalData; }
    int accessoryNum() const { return m_accessoryNum; }
    bool isHasVideo() const { return m_isHasVideo; }
    const std::shared_ptr<QVariantMap>& saveDataDic() const { return m_saveDataDic; }
    ui::View* mainView() const { return m_mainView; }
    ui::View* accessoryOneView() const { return m_accessoryOneView; }
    ui::View* accessoryTwoView() const { return m_accessoryTwoView; }
    ui::TableView* mainTableView() const { return m_mainTableView; }
    ui::CollectionView* mainCollectionView() const { return m_mainCollectionView; }
    ui::Label* accessoryTypeLabel() const { return m_accessoryTypeLabel; }
    ui::Button* accessoryOneButton() const { return m_accessoryOneButton; }
    ui::Button* accessoryTwoButton() const { return m_accessoryTwoButton; }
    ui::Button* siftButton() const { return m_siftButton; }
    ui::Button* cloudResourceButton() const { return m_cloudResourceButton; }
    ui::Button* localUploadButton() const { return m_localUploadButton; }
    ui::View* changeTypeForExecsiseHomeworkView() const { return m_tabBar; }
    ui::View* scollLine() const { return m_scollLine; }
    ui::Button* closeButton() const { return m_closeButton; }
    ZVDefaultPageView* pageView() const { return m_pageView; }
    ZVReloadPageView* failedPage() const { return m_load.page(); }
    // The grid's cell of an item, scrolled into view.
    ZVAccessoryTwoCollectionViewCell* gridCell(int item);

private:
    enum class GridItem { AddPhoto, AddVideo, LocalFile, CloudItem };

    // Set-up and requests.
    void setUpForTaskType();
    void requestCloudTeachWork();
    void requestCloudTeachResource();
    template <class Result>
    using SendFunction = void (*)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<Result>, ZVBaseHTTPTool::Failure);
    template <class Result>
    void requestCloudItems(SendFunction<Result> send, const QJsonObject& keys, QList<std::shared_ptr<ZVModel>> (*items)(Result&));
    // The cloud items asked for again as at first.
    void requestCloudItemsAgain();
    void cloudItemsFailed(const QString& reason);
    // The list or grid the cloud items show in.
    ui::ScrollView* cloudItemsView() const;
    void showPageView();
    void removePageView();
    bool usesList() const;
    bool isLocalTab() const;

    // List.
    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_arrayForRequestData.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    // Grid.
    int numberOfItemsInSection(ui::CollectionView*, int) override;
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& indexPath) override;
    GridItem gridItemAt(int item, int* localIndex) const;
    void configCloudCell(ZVAccessoryTwoCollectionViewCell* cell, const ui::IndexPath& indexPath);
    void configLocalCell(ZVAccessoryTwoCollectionViewCell* cell, int localIndex);
    void toggleCloudGridItem(const ui::IndexPath& indexPath);
    void tapLocalGridItem(int item);
    void reloadGrid();

    // Local photos and video.
    void showLimitAlert(const QString& message);
    void presentPicker(int maxCount, ui::PhotoPickerController::Mode mode);
    void didFinishPickingPhotos(ui::PhotoPickerController*, const QList<std::shared_ptr<platform::PhotoAsset>>& assets) override;
    void addLocalFiles(const QList<std::shared_ptr<ZVFileModel>>& files, bool video);
    void deleteAccessory(const std::shared_ptr<ZVFileModel>& file);
    void openPhotoBrowser(int photoIndex);
    void playVideo();

    // The confirm buttons.
    void setConfirmCount(ui::Button* button, int count);
    void setConfirmEnabled(ui::Button* button, bool enabled);
    void didClickButtonForSendAccessory();
    void didClickButtonForChangeResource(int tag);
    void didClickButtonForSift();
    void moveMainView(ui::PanGestureRecognizer* pan);
    ui::ViewController* host() const;

    ZVAccessoryDetailViewControllerDelegate* m_delegate = nullptr;
    QString m_taskType = QStringLiteral("");
    unsigned m_accessoryType = 0;
    QString m_lessonId;
    QString m_lessonName;
    QString m_bookId = QStringLiteral("");
    QString m_gradeNumStr;
    QString m_courseNameStr;
    QString m_siftType = QStringLiteral("0");
    QString m_defaultTipStr;
    QList<std::shared_ptr<ZVModel>> m_arrayForRequestData;
    QList<ui::IndexPath> m_selected;
    QList<std::shared_ptr<ZVModel>> m_arrayForSelectedRequestData;
    QList<std::shared_ptr<ZVFileModel>> m_arrayForLocalData;
    int m_accessoryNum = 0;
    bool m_isHasVideo = false;
    std::shared_ptr<QVariantMap> m_saveDataDic = std::make_shared<QVariantMap>();

    ui::View* m_mainView = nullptr;
    ui::Strong<ui::View> m_accessoryOneView;
    ui::Strong<ui::View> m_accessoryTwoView;
    ui::TableView* m_mainTableView = nullptr;
    ui::CollectionView* m_mainCollectionView = nullptr;
    ui::Label* m_accessoryTypeLabel = nullptr;
    ui::Button* m_accessoryOneButton = nullptr;
    ui::Button* m_accessoryTwoButton = nullptr;
    ui::Button* m_siftButton = nullptr;
    ui::Strong<ui::View> m_tabBar;  // kept: the types without tabs take it out
    ui::Button* m_cloudResourceButton = nullptr;
    ui::Button* m_localUploadButton = nullptr;
    ui::View* m_scollLine = nullptr;
    ui::Button* m_closeButton = nullptr;
    QPointer<ZVDefaultPageView> m_pageView;
    ZVContentLoad m_load;
};
