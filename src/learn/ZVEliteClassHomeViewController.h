#pragma once
#include "RefCounted.h"
#include "TableView.h"
#include "ViewController.h"
#include "ZVAlphaNavigationBar.h"
#include "ZVChildrenInfoInput.h"
#include "ZVContentLoad.h"
#include "ZVCourseFilterViewControllerDelegate.h"
#include "ZVEliteClassInfo.h"
#include "ZVWork.h"
#include "ZVWorkListTableViewCellDelegate.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

namespace ui {
class ImageView;
class NavigationController;
} // namespace ui
class ZVAudioPlayController;
class ZVDefaultPageView;
class ZVEliteClassInfoView;
class ZVEliteClassLoadView;
class ZVFilterResultView;

// The tasks the teachers of one class published, as homework cards under a stretchy class
// header, paged by publish time, filtered by subject and reloaded by pulling the header down.
// Class type 2 is an elite-school class (its eliteId, an about page, the completion detail of a
// task); the class replay subclass shows the child's own class (type 1). The screen hides the
// system title bar and draws its own bar, which turns solid once the list is scrolled up.
class ZVEliteClassHomeViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ZVCourseFilterViewControllerDelegate,
                                       public ZVWorkListTableViewCellDelegate,
                                       public ZVAlphaNavigationBarDelegate,
                                       public ZVChildrenInfoInput {
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 265;
    static constexpr double kPictureHeight = 200;
    // Scrolled up further than this, the top bar turns solid.
    static constexpr double kSolidBarOffset = 136;
    // A pull of this much starts the spinner; pushed back under the other, it stops again.
    static constexpr double kPullToLoad = 44;
    static constexpr double kPullToIdle = 20;
    static constexpr double kIdleDelay = 1.25;

    ZVEliteClassHomeViewController();
    ~ZVEliteClassHomeViewController() override;

    qint64 type() const { return m_type; }
    QString eliteId() const { return m_eliteId; }
    void setEliteId(const QString& eliteId) { m_eliteId = eliteId; }
    const std::shared_ptr<ZVChildrenInfo>& childrenInfo() const { return m_childrenInfo; }
    void setChildrenInfo(std::shared_ptr<ZVChildrenInfo> childrenInfo) override { m_childrenInfo = std::move(childrenInfo); }

    const QList<std::shared_ptr<ZVWork>>& dataSource() const { return m_dataSource; }
    const std::shared_ptr<ZVEliteClassInfo>& classInfo() const { return m_classInfo; }
    const std::optional<QList<std::shared_ptr<ZVSubjectModel>>>& courseArray() const { return m_courseArray; }
    qint64 courseIndex() const { return m_courseIndex; }
    QString timeline() const { return m_timeline; }
    bool isLoading() const { return m_loading; }
    ZVAudioPlayController* player() const { return m_player; }
    ui::TableView* tableView() const { return m_tableView; }
    ui::View* topView();
    ZVEliteClassInfoView* classInfoView() const { return m_classInfoView; }
    ZVFilterResultView* filterView() const { return m_filterView; }
    ZVAlphaNavigationBar* navbar() const { return m_navbar; }
    ZVEliteClassLoadView* loadingView() const { return m_loadingView; }
    ui::ImageView* pictureView() const { return m_pictureView; }
    // The empty page while it shows, else nullptr.
    ZVDefaultPageView* pageView() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void loadDataWithIndex(qint64 index);
    void loadMoreData();
    void endLoadingMore();
    void reloadData();
    virtual void reloadClassInfoData();
    void chooseCourse();
    void clickAbout();
    // The completion detail's keys for a row's task.
    QJsonObject _paramForFinishDetailWithIndex(qint64 row) const;
    void navigationBarBack(ZVAlphaNavigationBar* bar) override;

    void courseVC(ZVCourseFilterViewController* vc, qint64 didSelectIndex) override;
    void allCourse() override;
    void courseVC(ZVCourseFilterViewController* vc, const QList<std::shared_ptr<ZVSubjectModel>>& hadDataWithList) override;

    void handleEvent(ZVWorkListTableViewCell* cell, qint64 event, qint64 row) override;
    void didSelectImageAtRow(ZVWorkListTableViewCell* cell, qint64 row, qint64 imageIndex) override;

    int numberOfRowsInSection(ui::TableView*, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView* scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView*) override { m_loading = true; }
    void scrollViewWillBeginDecelerating(ui::ScrollView*) override;

    // The stretchy header of the full-screen class pages at a scroll offset y: solid bar above
    // the threshold (false, header untouched), else the picture pinned to the top and grown
    // evenly while pulled down, and the bar transparent again.
    static bool followScroll(double y, double width, ui::ImageView* picture, ZVAlphaNavigationBar* bar);
    // Hides the system title bar and the edge swipe while a class page shows, or gives them back.
    static void hideSystemBar(ui::NavigationController* nav, bool hide, bool animated);

    // A picture's full-size address: the download host's "/images/dl/" becomes "/images/".
    static QString fullSizeAddress(const QString& url);

protected:
    // The class type: 2 here, 1 for the class replay, which sets it in its constructor.
    qint64 m_type = 2;

private:
    QJsonObject requestKeys(qint64 subjectIndex, const QString& timeline) const;
    QString studentId() const;
    // Role, scene, layout and "handed in" for a page of tasks.
    static void prepareTasks(const QList<std::shared_ptr<ZVWork>>& tasks);
    void showPageViewWithType(unsigned pageType);
    void removePageView();
    void removeFooter();
    void firstPageFailed();
    void openDetail(qint64 row);
    void toggleAudio(ZVWorkListTableViewCell* cell, qint64 row);
    std::shared_ptr<ZVWork> workAt(qint64 row) const;

    QString m_eliteId;
    std::shared_ptr<ZVChildrenInfo> m_childrenInfo;
    QList<std::shared_ptr<ZVWork>> m_dataSource;
    std::shared_ptr<ZVEliteClassInfo> m_classInfo;
    std::optional<QList<std::shared_ptr<ZVSubjectModel>>> m_courseArray;
    qint64 m_courseIndex = -1;
    QString m_timeline = QStringLiteral("0");
    bool m_loading = false;
    bool m_navBarShow = false;
    ZVAudioPlayController* m_player = nullptr;
    ui::TableView* m_tableView = nullptr;
    ui::Strong<ui::View> m_topView;
    ui::ImageView* m_pictureView = nullptr;
    ZVEliteClassInfoView* m_classInfoView = nullptr;
    ZVFilterResultView* m_filterView = nullptr;
    ZVAlphaNavigationBar* m_navbar = nullptr;
    ZVEliteClassLoadView* m_loadingView = nullptr;
    QPointer<ZVDefaultPageView> m_pageView;
    // Its own spinner under the bar says it loads.
    ZVContentLoad m_load{[this] { loadDataWithIndex(m_courseIndex); }, QString()};
};
