/*
 * A panel that slides in over a lesson list and lets the user choose what to attach, in a way set
 * by m_taskType: cloud works in a list with a heading (types 1, 2, 5), or a grid of cloud items,
 * local photos and a video (types 3, 4, 6). kDetailLayouts picks the view, and setUpForTaskType,
 * run from viewDidLoad, starts the first request, so m_taskType and the lesson fields must be set
 * before the view loads. Answers pass through m_load, which drops stale ones, and fill
 * m_arrayForRequestData; choices sit in m_selected and, with local files, in m_accessoryNum, which
 * drives the confirm buttons. Confirming builds a ZVSendAccessoryHandOff, hides the panel and
 * pushes the composer, which shows the panel again when it calls back.
 */
#include "ZVAccessoryDetailViewController.h"

#include "AlertController.h"
#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "PhotoBrowser.h"
#include "Screen.h"
#include "WebImage.h"
#include "ZVAccessoryOneTableViewCell.h"
#include "ZVAccessoryTwoCollectionViewCell.h"
#include "ZVBaseHTTPParam.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVCloudTeachRoad.h"
#include "ZVCloudWorkModel.h"
#include "ZVCommonFunctions.h"
#include "ZVDefaultPageView.h"
#include "ZVFileLocalPath.h"
#include "ZVGetCloudResourceModel.h"
#include "ZVGetCloudWorkModel.h"
#include "ZVHUD.h"
#include "ZVResourceModel.h"
#include "ZVSiftViewController.h"

#include <QUrl>

namespace {

// The panel starts this far from the left and the close strip is this wide, so the panel is the
// screen width less 60; moveMainView also uses it as the leftmost place the panel can be dragged
// to.
constexpr double kDetailLeft = 60;       // the strip of lesson list left visible beside the panel
constexpr double kDetailConfirmHeight = 50;
constexpr double kDetailHeadingHeight = 44;
constexpr double kDetailTabHeight = 38;
constexpr double kDetailGridTop = 40;    // under the tab bar
// Types 3 and 6 have no tab bar, so their grid starts 2 points down instead of 40.
constexpr double kDetailGridTopBare = 2; // without it

// What one task type looks like: list picks the table with a heading over the grid, and emptyText
// is what the empty page says when the answer has no items (nothing when null).
struct DetailLayout {
    const char* taskType;
    bool list;
    const char16_t* heading;
    const char16_t* emptyText;
};
// Only these six codes are known. For any other code detailLayoutFor gives null, so
// setUpForTaskType adds neither view and usesList is false.
constexpr DetailLayout kDetailLayouts[] = {
    {"1", true, u"选择预习", u"暂无预习题目，请去网页端新建"},
    {"2", true, u"选择Quilmo", u"暂无Quilmo题目"},
    {"3", false, nullptr, u"暂无同步课堂题目"},
    {"4", false, nullptr, u"暂无资源"},
    {"5", true, u"选择课件", u"暂无课件题目"},
    {"6", false, nullptr, nullptr},
};

// A linear search over the six rows; the first row whose code is equal gives the result.
const DetailLayout* detailLayoutFor(const QString& taskType)
{
    for (const DetailLayout& l : kDetailLayouts)
        if (taskType == QLatin1String(l.taskType))
            return &l;
    return nullptr;
}

QColor detailBlue() { return ZVColorFromHexString(QStringLiteral("#338af7")); }
QColor detailGrey() { return ZVColorFromHexString(QStringLiteral("#cccccc")); }

// A file is treated as the video only when its extension is exactly "mp4"; a null pointer is never
// a video.
bool isVideoFile(const std::shared_ptr<ZVFileModel>& file) { return file && file->fileextension == u"mp4"; }

// The icon for a resource that is not shown as a picture, chosen by its file-type code; code "6"
// is drawn from its own smallUrl in configCloudCell, and any code not listed here gets the generic
// icon.
QString resourcePicture(const QString& fileType)
{
    if (fileType == u"2")
        return QStringLiteral("cloudTeach_img_ppt");
    if (fileType == u"3")
        return QStringLiteral("cloudTeach_img_word");
    if (fileType == u"4")
        return QStringLiteral("cloudTeach_img_video");
    if (fileType == u"5")
        return QStringLiteral("cloudTeach_img_audio");
    return QStringLiteral("cloudTeach_img_other");
}

// Both confirm buttons start with the plain title; setConfirmEnabled sets their colour and state
// and setConfirmCount adds the count.
ui::Button* makeConfirmButton(const ui::Rect& frame)
{
    auto* button = new ui::Button(frame, ui::Button::Type::Custom);
    button->setTitle(QStringLiteral("确定"));
    button->setTitleColor(ui::colors::white());
    button->titleLabel()->setFont(ui::Font::systemFont(17));
    return button;
}

} // namespace

// m_load is given requestCloudItemsAgain as the reload it can run, which asks again for whatever
// this task type shows.
ZVAccessoryDetailViewController::ZVAccessoryDetailViewController() : m_load([this] { requestCloudItemsAgain(); }) { }

// Both views keep this controller as data source and delegate; clearing them first means neither
// calls back into a controller that is being destroyed.
ZVAccessoryDetailViewController::~ZVAccessoryDetailViewController()
{
    if (m_mainTableView) {
        m_mainTableView->setDataSource(nullptr);
        m_mainTableView->setDelegate(nullptr);
    }
    if (m_mainCollectionView) {
        m_mainCollectionView->setDataSource(nullptr);
        m_mainCollectionView->setDelegate(nullptr);
    }
}

// The delegate, when it is also a view controller, presents alerts, pickers and the photo browser
// and supplies the navigation controller; when it is not one, those calls do nothing.
ui::ViewController* ZVAccessoryDetailViewController::host() const { return dynamic_cast<ui::ViewController*>(m_delegate); }

// True for types 1, 2 and 5; false for grid types and for unknown codes.
bool ZVAccessoryDetailViewController::usesList() const
{
    const DetailLayout* layout = detailLayoutFor(m_taskType);
    return layout && layout->list;
}

// Type 6 has only local files; type 4 shows them while its 本地上传 tab is selected. The null check
// covers calls made before viewDidLoad has created the tab.
bool ZVAccessoryDetailViewController::isLocalTab() const
{
    return m_taskType == u"6" || (m_taskType == u"4" && m_localUploadButton && m_localUploadButton->isSelected());
}

// Builds both the list and the grid, though setUpForTaskType adds only one of them to m_mainView.
// Sizes come from the main screen: for 1024 by 768 the panel is 964 wide and 748 high.
void ZVAccessoryDetailViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const ui::Size screen = ui::Screen::mainScreen().size();
    const double W = screen.width, H = screen.height;
    const double PW = W - kDetailLeft, PH = H - 20;
    view()->setBackgroundColor(ui::colors::clear());

    // The strip of lesson list beside the panel closes it.
    m_closeButton = new ui::Button(ui::Rect(0, 0, kDetailLeft, PH), ui::Button::Type::Custom);
    m_closeButton->addTarget([this] { dismissSelf(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_closeButton);

    m_mainView = new ui::View(ui::Rect(kDetailLeft, 0, PW, PH));
    m_mainView->setBackgroundColor(ui::colors::white());
    view()->addSubview(m_mainView);
    // The pan is on the whole view but moves only m_mainView, so dragging anywhere slides the
    // panel.
    view()->addGestureRecognizer(new ui::PanGestureRecognizer([this](ui::GestureRecognizer* g) {
        moveMainView(static_cast<ui::PanGestureRecognizer*>(g));
    }));

    // The list of cloud works.
    m_accessoryOneView = new ui::View(ui::Rect(0, 0, PW, PH));
    m_accessoryTypeLabel = new ui::Label(ui::Rect(0, 0, PW, kDetailHeadingHeight));
    m_accessoryTypeLabel->setFont(ui::Font::systemFont(16));
    m_accessoryTypeLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_accessoryTypeLabel->setTextAlignment(ui::TextAlignment::Center);
    m_accessoryOneView->addSubview(m_accessoryTypeLabel);
    // The table fills the space between the 44-point heading and the 50-point confirm bar: 748 −
    // 44 − 50 = 654 on a 768-high screen.
    m_mainTableView = new ui::TableView(ui::Rect(0, kDetailHeadingHeight, PW, PH - kDetailHeadingHeight - kDetailConfirmHeight));
    m_mainTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_mainTableView->registerCell(QLatin1String(ZVAccessoryOneTableViewCell::kReuseIdentifier),
                                  [](const QString& id) -> ui::TableViewCell* { return new ZVAccessoryOneTableViewCell(id); });
    m_mainTableView->setTableFooterView(new ui::View());
    m_mainTableView->setDataSource(this);
    m_mainTableView->setDelegate(this);
    m_accessoryOneView->addSubview(m_mainTableView);
    m_accessoryOneButton = makeConfirmButton({0, PH - kDetailConfirmHeight, PW, kDetailConfirmHeight});
    m_accessoryOneButton->addTarget([this] { didClickButtonForSendAccessory(); }, ui::ControlEvent::TouchUpInside, this);
    m_accessoryOneView->addSubview(m_accessoryOneButton);

    // The grid, with the electronic-homework tabs and the type filter.
    m_accessoryTwoView = new ui::View(ui::Rect(0, 0, PW, PH));
    m_tabBar = new ui::View(ui::Rect(0, 0, PW, kDetailTabHeight));
    // Tag 1 is 云端资源 and tag 2 is 本地上传; didClickButtonForChangeResource uses the tag to tell them
    // apart.
    const auto makeTab = [this](double x, int tag, const QString& title) {
        auto* tab = new ui::Button(ui::Rect(x, 0, 70, 37), ui::Button::Type::Custom);
        tab->setTag(tag);
        tab->setTitle(title);
        tab->titleLabel()->setFont(ui::Font::systemFont(15));
        tab->setTitleColor(ZVColorFromHexString(QStringLiteral("#666666")));
        tab->setTitleColor(detailBlue(), ui::ControlState::Selected);
        tab->addTarget([this, tag] { didClickButtonForChangeResource(tag); }, ui::ControlEvent::TouchUpInside, this);
        m_tabBar->addSubview(tab);
        return tab;
    };
    m_cloudResourceButton = makeTab(40, 1, QStringLiteral("云端资源"));
    // At W − 170; didClickButtonForChangeResource moves the underline to PW + 60 − 170, which is
    // the same x.
    m_localUploadButton = makeTab(W - 170, 2, QStringLiteral("本地上传"));
    m_cloudResourceButton->setSelected(true);
    // The underline, as wide as a tab, sits in the last point of the 38-point tab bar under the
    // selected tab.
    m_scollLine = new ui::View(ui::Rect(40, 37, 70, 1));
    m_scollLine->setBackgroundColor(detailBlue());
    m_tabBar->addSubview(m_scollLine);
    m_accessoryTwoView->addSubview(m_tabBar);
    m_siftButton = new ui::Button(ui::Rect(W - 100, 4, 36, 30), ui::Button::Type::Custom);
    m_siftButton->setTitle(QStringLiteral("筛选"));
    m_siftButton->titleLabel()->setFont(ui::Font::systemFont(13));
    m_siftButton->setTitleColor(ZVColorFromHexString(QStringLiteral("#666666")));
    m_siftButton->addTarget([this] { didClickButtonForSift(); }, ui::ControlEvent::TouchUpInside, this);
    m_accessoryTwoView->addSubview(m_siftButton);
    // Two tiles per row, after 18-point insets on both sides and an 18-point gap: (W − 60 − 36 −
    // 18) / 2, so 455 on a 1024-wide screen, and the spacing set below comes to 18 for any width.
    const double side = (W - 114) / 2;
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {side, side};
    layout.sectionInset = {20, 18, 20, 18};
    // Full rows spread their two tiles over the width; a last row keeps only the minimum gap.
    // With the minimum at what a full row leaves, every row's tiles line up.
    layout.minimumInteritemSpacing = PW - 36 - 2 * side;
    // The grid lies between the tab bar (at 40) and the confirm bar.
    m_mainCollectionView = new ui::CollectionView(ui::Rect(0, kDetailGridTop, PW, PH - kDetailGridTop - kDetailConfirmHeight), layout);
    m_mainCollectionView->setBackgroundColor(ui::colors::white());
    m_mainCollectionView->registerCell(QLatin1String(ZVAccessoryTwoCollectionViewCell::kReuseIdentifier),
                                       [](const ui::Rect& frame) -> ui::CollectionViewCell* { return new ZVAccessoryTwoCollectionViewCell(frame); });
    m_mainCollectionView->setDataSource(this);
    m_mainCollectionView->setDelegate(this);
    m_accessoryTwoView->addSubview(m_mainCollectionView);
    m_accessoryTwoButton = makeConfirmButton({0, PH - kDetailConfirmHeight, PW, kDetailConfirmHeight});
    m_accessoryTwoButton->addTarget([this] { didClickButtonForSendAccessory(); }, ui::ControlEvent::TouchUpInside, this);
    m_accessoryTwoView->addSubview(m_accessoryTwoButton);
    // Both confirm buttons start grey and disabled; only type 4 enables its button at once.
    for (ui::Button* b : {m_accessoryOneButton, m_accessoryTwoButton})
        setConfirmEnabled(b, false);

    // Needs m_taskType, so that and the lesson fields have to be set before the view is loaded.
    setUpForTaskType();
}

// Types 1, 2 and 5 show the list and request works. Type 4 shows the grid with tabs and filter,
// with confirm enabled from the start, and requests resources. Types 3 and 6 show a bare grid;
// only type 3 requests works, type 6 starts with just the add-photo tile.
void ZVAccessoryDetailViewController::setUpForTaskType()
{
    const DetailLayout* layout = detailLayoutFor(m_taskType);
    if (!layout)
        return;
    // Type 6 has no empty text, so its page would say nothing.
    m_defaultTipStr = layout->emptyText ? QString::fromUtf16(layout->emptyText) : QString();
    if (layout->list) {
        m_mainView->addSubview(m_accessoryOneView);
        m_accessoryTypeLabel->setText(QString::fromUtf16(layout->heading));
        requestCloudTeachWork();
        return;
    }
    m_mainView->addSubview(m_accessoryTwoView);
    if (m_taskType == u"4") {
        setConfirmEnabled(m_accessoryTwoButton, true);
        requestCloudTeachResource();
        return;
    }
    m_tabBar->removeFromSuperview();
    m_siftButton->setHidden(true);
    m_siftButton->setEnabled(false);
    const ui::Rect grid = m_mainCollectionView->frame();
    // Moves the top up while keeping the bottom edge: a grid at y 40 with height 658 (bottom 698)
    // becomes y 2, height 696.
    m_mainCollectionView->setFrame({grid.x(), kDetailGridTopBare, grid.width(), grid.maxY() - kDetailGridTopBare});
    if (m_taskType == u"3")
        requestCloudTeachWork();
}

// Closing is left to the delegate; without one, nothing happens.
void ZVAccessoryDetailViewController::dismissSelf()
{
    if (m_delegate)
        m_delegate->dismissVC(this);
}

// While hasBegun holds, the panel follows the finger by the movement since the last call, since
// the translation is reset to zero each time. Leftward moves stop at the resting place, rightward
// ones do not. Other states except Ended are ignored.
void ZVAccessoryDetailViewController::moveMainView(ui::PanGestureRecognizer* pan)
{
    const double W = view()->width();
    const double half = m_mainView->width() / 2;
    if (pan->hasBegun()) {
        const double t = pan->translationInView(view()).x;
        pan->setTranslation({0, 0}, view());
        double x = m_mainView->centerX() + t;
        if (t <= 0)
            x = std::max(x, kDetailLeft + half);
        m_mainView->setCenter({x, m_mainView->centerY()});
        return;
    }
    if (pan->state() != ui::GestureRecognizer::State::Ended)
        return;
    // Home is the resting centre, W − half, which puts the left edge at kDetailLeft.
    const ui::Point home{W - half, m_mainView->centerY()};
    // Closes when the centre has passed W − 60. For W 1024, half is 482 and home is 542, so a drag
    // of more than 422 points to the right closes; anything shorter springs back in 0.25 s.
    if (m_mainView->centerX() + kDetailLeft > W) {
        dismissSelf();
        QPointer<ZVAccessoryDetailViewController> self(this);
        // Half a second after closing, the panel is put back at home so that a later showing
        // starts in place; the guard covers a panel deleted in the meantime.
        platform::dispatch::after(0.5, [self, home] {
            if (self)
                self->m_mainView->setCenter(home);
        });
    } else {
        ui::View::animate(0.25, [this, home] { m_mainView->setCenter(home); });
    }
}

// ---- Requests ------------------------------------------------------------------------------

template <class Result>
void ZVAccessoryDetailViewController::requestCloudItems(SendFunction<Result> send, const QJsonObject& keys,
                                                        QList<std::shared_ptr<ZVModel>> (*items)(Result&))
{
    // Each request gets a new sequence number from m_load; answered(seq) lets through only the
    // answer to the latest one, so a late answer to an earlier request, or one arriving after the
    // panel has gone, is dropped.
    const quint64 seq = m_load.start(view());
    QPointer<ZVAccessoryDetailViewController> self(this);
    const auto success = [self, seq, items](std::shared_ptr<Result> result) {
        if (!self || !self->m_load.answered(seq))
            return;
        // A state other than "1" is a failure: the server's message when there is one, else the
        // default text.
        if (result->state != u"1") {
            self->cloudItemsFailed(result->message.isEmpty() ? QStringLiteral("加载失败") : result->message);
            return;
        }
        self->m_load.shown();
        const QList<std::shared_ptr<ZVModel>> got = items(*result);
        // An answer with items replaces the data and takes the empty page away; one without items
        // shows the empty page. Either way the view in use is reloaded.
        if (!got.isEmpty()) {
            self->m_arrayForRequestData = got;
            self->removePageView();
        } else {
            self->showPageView();
        }
        if (self->usesList())
            self->m_mainTableView->reloadData();
        else
            self->reloadGrid();
    };
    const auto failure = [self, seq](const ZVError&) {
        if (self && self->m_load.answered(seq))
            self->cloudItemsFailed(QStringLiteral("网络异常"));
    };
    // send is one of the HTTP tool's request functions; it is given the keys wrapped as request
    // parameters and the two handlers above.
    send(ZVBaseHTTPParam::paramWithDict(keys), success, failure);
}

// Shows the reason in the HUD. On the local tab no failed page is drawn, so the file tiles stay
// usable.
void ZVAccessoryDetailViewController::cloudItemsFailed(const QString& reason)
{
    ZVHUD::showError(reason, view());
    // The empty page would say there are none: the failed page says why instead, where the
    // items would be, while they show (the local tab shows the teacher's own files).
    removePageView();
    if (!isLocalTab())
        m_load.failed(reason, cloudItemsView(), 0);
}

// Where the cloud items are drawn: the table for list types and the grid for all others.
ui::ScrollView* ZVAccessoryDetailViewController::cloudItemsView() const
{
    if (usesList())
        return m_mainTableView;
    return m_mainCollectionView;
}

// Type 4 asks for resources, with the current filter; every other type asks for works.
void ZVAccessoryDetailViewController::requestCloudItemsAgain()
{
    if (m_taskType == u"4")
        requestCloudTeachResource();
    else
        requestCloudTeachWork();
}

namespace {
// Widens a list of concrete models to base pointers; detailWorks and detailResources use it to
// adapt each answer type to the items function requestCloudItems expects.
template <class Item>
QList<std::shared_ptr<ZVModel>> detailModels(const QList<std::shared_ptr<Item>>& list)
{
    return QList<std::shared_ptr<ZVModel>>(list.begin(), list.end());
}
QList<std::shared_ptr<ZVModel>> detailWorks(ZVGetCloudWorkModel& r) { return detailModels(r.works); }
QList<std::shared_ptr<ZVModel>> detailResources(ZVGetCloudResourceModel& r) { return detailModels(r.resources); }
} // namespace

// Works are asked for by lesson, book and task type; a null bookId is sent as an empty string.
void ZVAccessoryDetailViewController::requestCloudTeachWork()
{
    requestCloudItems<ZVGetCloudWorkModel>(&ZVCloudTeachRequestHTTPTool::getCloudTeachWorkWithParam,
                                           {{QStringLiteral("lessonId"), m_lessonId},
                                            {QStringLiteral("bookId"), m_bookId.isNull() ? QStringLiteral("") : m_bookId},
                                            {QStringLiteral("resourceType"), m_taskType}},
                                           &detailWorks);
}

// Resources are asked for by lesson and by m_siftType, which the filter screen sets.
void ZVAccessoryDetailViewController::requestCloudTeachResource()
{
    requestCloudItems<ZVGetCloudResourceModel>(&ZVCloudTeachRequestHTTPTool::getCloudResourceWithParam,
                                               {{QStringLiteral("lessonId"), m_lessonId}, {QStringLiteral("type"), m_siftType}},
                                               &detailResources);
}

// The page is created once, inside the scroll view in use at that time, 120 points down in the
// list or 100 in the grid; later calls only reset its text and show it.
void ZVAccessoryDetailViewController::showPageView()
{
    if (!m_pageView) {
        const double PW = ui::Screen::mainScreen().size().width - kDetailLeft;
        m_pageView = new ZVDefaultPageView(ui::Rect(0, usesList() ? 120 : 100, PW, 200));
        m_pageView->setPageType(0);
        if (usesList())
            m_mainTableView->addSubview(m_pageView);
        else
            m_mainCollectionView->addSubview(m_pageView);
    }
    // m_defaultTipStr changes when a filter is applied, so the text is set on every showing.
    m_pageView->titleLabel()->setText(m_defaultTipStr);
    m_pageView->setHidden(false);
}

void ZVAccessoryDetailViewController::removePageView()
{
    if (m_pageView)
        m_pageView->removeFromSuperview();
}

// ---- List ----------------------------------------------------------------------------------

ui::TableViewCell* ZVAccessoryDetailViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // Cells are of the registered type. Type 5 gets the courseware icon, and every other list type
    // the guidance icon.
    auto* cell = static_cast<ZVAccessoryOneTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(ZVAccessoryOneTableViewCell::kReuseIdentifier), indexPath));
    cell->typeImageView()->setImageNamed(m_taskType == u"5" ? QStringLiteral("accessory_img_coursewareLogo")
                                                            : QStringLiteral("accessory_img_guidanceLearnLogo"));
    // value() gives null for a row past the data, which leaves the title empty; list items are
    // taken to be works because list types only request works.
    const auto work = std::static_pointer_cast<ZVCloudWorkModel>(m_arrayForRequestData.value(indexPath.row));
    cell->titleLabel()->setText(work ? work->workName : QString());
    // The tick follows m_selected, which holds index paths, not items.
    cell->selectedButton()->setSelected(m_selected.contains(indexPath));
    return cell;
}

double ZVAccessoryDetailViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&)
{
    // Every row has the same fixed height.
    return ZVAccessoryOneTableViewCell::kHeight;
}

// Types 1 and 2 allow a single choice: the selection is cleared first, so tapping the chosen row
// again cannot remove it and it stays chosen. Type 5 toggles freely, and the title shows how many
// rows are chosen.
void ZVAccessoryDetailViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Preview and Quilmo carry one work: the choice starts again from the tapped row.
    if (m_taskType == u"1" || m_taskType == u"2")
        m_selected.clear();
    if (m_selected.removeOne(indexPath)) {
        if (m_selected.isEmpty())
            setConfirmEnabled(m_accessoryOneButton, false);
        else
            setConfirmCount(m_accessoryOneButton, int(m_selected.size()));
    } else {
        m_selected.append(indexPath);
        setConfirmCount(m_accessoryOneButton, int(m_selected.size()));
        setConfirmEnabled(m_accessoryOneButton, true);
    }
    // The whole table is reloaded so that every row's tick matches m_selected.
    tableView->reloadData();
}

// ---- Grid ----------------------------------------------------------------------------------

ZVAccessoryDetailViewController::GridItem ZVAccessoryDetailViewController::gridItemAt(int item, int* localIndex) const
{
    // On the local tab the first tiles are add buttons: one (photo) for type 6, two (photo and
    // video) for type 4. For type 4, item 3 is local file 1. Off the local tab every tile is a
    // cloud item.
    if (!isLocalTab())
        return GridItem::CloudItem;
    const int tiles = m_taskType == u"6" ? 1 : 2;
    if (item < tiles)
        return item == 0 ? GridItem::AddPhoto : GridItem::AddVideo;
    if (localIndex)
        *localIndex = item - tiles;
    return GridItem::LocalFile;
}

// Must agree with gridItemAt: local files plus the one or two add tiles, or the cloud items.
int ZVAccessoryDetailViewController::numberOfItemsInSection(ui::CollectionView*, int)
{
    if (m_taskType == u"6")
        return int(m_arrayForLocalData.size()) + 1;
    if (isLocalTab())
        return int(m_arrayForLocalData.size()) + 2;
    return int(m_arrayForRequestData.size());
}

// Cells are reused, so whatever an earlier item set is reset first, including onSelectButton,
// which would otherwise act for the earlier item.
ui::CollectionViewCell* ZVAccessoryDetailViewController::cellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                              const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVAccessoryTwoCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QLatin1String(ZVAccessoryTwoCollectionViewCell::kReuseIdentifier), indexPath));
    cell->bgView()->setHidden(true);
    cell->fileNameLabel()->setHidden(true);
    cell->videoImageView()->setHidden(true);
    cell->fileNameLabel()->setFont(ui::Font::systemFont(12));
    cell->fileNameLabel()->setTextAlignment(ui::TextAlignment::Center);
    cell->imageView()->setBackgroundColor(QColor(0xf2, 0xf2, 0xf2));
    cell->onSelectButton = nullptr;
    int local = -1;
    switch (gridItemAt(indexPath.row, &local)) {
    case GridItem::AddPhoto:
    case GridItem::AddVideo:
        // Tile 0 adds photos; tile 1, present only for type 4, adds the video.
        cell->imageView()->setImageNamed(indexPath.row == 0 ? QStringLiteral("sendBlackboard_img_addPhoto")
                                                            : QStringLiteral("sendHomework_img_addvideo"));
        cell->imageView()->setContentMode(ui::ContentMode::Center);
        cell->imageView()->setBackgroundColor(ui::colors::clear());
        cell->selectButton()->setHidden(true);
        break;
    case GridItem::LocalFile:
        configLocalCell(cell, local);
        break;
    case GridItem::CloudItem:
        configCloudCell(cell, indexPath);
        break;
    }
    return cell;
}

// Type 3 shows a work's picture from workUrl; other types are treated as resources, named under
// the tile, with type-6 files drawn from smallUrl and any other type as its centred icon. The mark
// toggles the same choice as tapping the tile.
void ZVAccessoryDetailViewController::configCloudCell(ZVAccessoryTwoCollectionViewCell* cell, const ui::IndexPath& indexPath)
{
    const auto& item = m_arrayForRequestData.value(indexPath.row);
    const ui::Image placeholder = ui::Image::named(QStringLiteral("cloudTeach_img_photo"));
    cell->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    if (m_taskType == u"3") {
        const auto work = std::static_pointer_cast<ZVCloudWorkModel>(item);
        ui::WebImage::setImageWithURL(cell->imageView(), work ? work->workUrl : QString(), placeholder);
    } else if (const auto resource = std::static_pointer_cast<ZVResourceModel>(item)) {
        cell->bgView()->setHidden(false);
        cell->fileNameLabel()->setHidden(false);
        cell->fileNameLabel()->setText(resource->fileName);
        if (resource->fileType == u"6") {
            ui::WebImage::setImageWithURL(cell->imageView(), resource->smallUrl, placeholder);
        } else {
            cell->imageView()->setContentMode(ui::ContentMode::Center);
            ui::WebImage::setImageWithURL(cell->imageView(), QString(), ui::Image::named(resourcePicture(resource->fileType)));
        }
    }
    ui::Button* mark = cell->selectButton();
    mark->setHidden(false);
    mark->setEnabled(true);
    mark->setImage(ui::Image::named(QStringLiteral("accessory_btn_selectLogo")));
    mark->setImage(ui::Image::named(QStringLiteral("accessory_btn_selected")), ui::ControlState::Selected);
    mark->setSelected(m_selected.contains(indexPath));
    mark->setTag(0);
    QPointer<ZVAccessoryDetailViewController> self(this);
    cell->onSelectButton = [self, indexPath] {
        if (self)
            self->toggleCloudGridItem(indexPath);
    };
}

// Draws a local file from its thumbnail, with the delete button in the mark's place tagged
// kDeleteTagBase plus its index; an index past the data leaves the tile as reset.
void ZVAccessoryDetailViewController::configLocalCell(ZVAccessoryTwoCollectionViewCell* cell, int localIndex)
{
    const auto file = m_arrayForLocalData.value(localIndex);
    if (!file)
        return;
    cell->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageView()->setImage(ui::Image(file->thumbnail));
    ui::Button* del = cell->selectButton();
    del->setHidden(false);
    del->setEnabled(true);
    del->setImage(ui::Image::named(QStringLiteral("send Blackboard_btn_delete")));
    del->setImage(ui::Image::named(QStringLiteral("send Blackboard_btn_delete")), ui::ControlState::Selected);
    del->setSelected(false);
    del->setTag(kDeleteTagBase + localIndex);
    // The button names its file, not a position: positions move as soon as a file goes, while
    // the grid is redrawn only later.
    QPointer<ZVAccessoryDetailViewController> self(this);
    cell->onSelectButton = [self, file] {
        if (self)
            self->deleteAccessory(file);
    };
    if (isVideoFile(file)) {
        cell->bgView()->setHidden(false);
        cell->videoImageView()->setHidden(false);
        cell->fileNameLabel()->setHidden(false);
        const qint64 seconds = ZVFileModel::wholeSeconds(file->totaltime);
        // A whole number of seconds as minutes and two-digit seconds: 75 seconds reads "1:15", 600
        // reads "10:00".
        cell->fileNameLabel()->setText(QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60));
        cell->fileNameLabel()->setTextAlignment(ui::TextAlignment::Right);
        cell->fileNameLabel()->setFont(ui::Font::systemFont(10));
    }
}

// Lays out, scrolls the item into view without animation and lays out again before asking for its
// cell, which the cast takes to be of the registered type.
ZVAccessoryTwoCollectionViewCell* ZVAccessoryDetailViewController::gridCell(int item)
{
    const ui::IndexPath path = ui::IndexPath::forItem(item, 0);
    m_mainCollectionView->layoutIfNeeded();
    m_mainCollectionView->scrollToItemAtIndexPath(path, false);
    m_mainCollectionView->layoutIfNeeded();
    return static_cast<ZVAccessoryTwoCollectionViewCell*>(m_mainCollectionView->cellForItemAtIndexPath(path));
}

void ZVAccessoryDetailViewController::reloadGrid() { m_mainCollectionView->reloadData(); }

// On the local tab a tap runs the add or view action of that tile; on the cloud tab it toggles the
// item.
void ZVAccessoryDetailViewController::didSelectItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& indexPath)
{
    if (isLocalTab())
        tapLocalGridItem(indexPath.row);
    else
        toggleCloudGridItem(indexPath);
}

// m_accessoryNum counts local files and cloud choices together, up to kMaxAccessories; past that a
// new choice is ignored. Type 3 disables confirm when nothing is chosen, type 4 keeps it enabled
// for its local files.
void ZVAccessoryDetailViewController::toggleCloudGridItem(const ui::IndexPath& indexPath)
{
    if (m_selected.removeOne(indexPath)) {
        --m_accessoryNum;
        setConfirmCount(m_accessoryTwoButton, m_accessoryNum);
        if (m_taskType == u"3" && m_selected.isEmpty())
            setConfirmEnabled(m_accessoryTwoButton, false);
    } else {
        if (m_accessoryNum >= kMaxAccessories)
            return;
        ++m_accessoryNum;
        m_selected.append(indexPath);
        setConfirmCount(m_accessoryTwoButton, m_accessoryNum);
        setConfirmEnabled(m_accessoryTwoButton, true);
    }
    reloadGrid();
}

// ---- Local photos and video ----------------------------------------------------------------

void ZVAccessoryDetailViewController::tapLocalGridItem(int item)
{
    // Any tap on the local tab enables confirm.
    setConfirmEnabled(m_accessoryTwoButton, true);
    const bool blackboard = m_taskType == u"6";
    if (item == 0) {
        // The picker may return no more photos than there is room for.
        if (m_accessoryNum >= kMaxAccessories)
            showLimitAlert(blackboard ? QStringLiteral("图片只能上传九个！") : QStringLiteral("附件只能上传九个！"));
        else
            presentPicker(kMaxAccessories - m_accessoryNum, ui::PhotoPickerController::Mode::Photos);
        return;
    }
    // Type 6 has only the add tile before its photos, so tile 1 is photo 0.
    if (blackboard) {
        openPhotoBrowser(item - 1);
        return;
    }
    if (item == 1) {
        if (m_isHasVideo)
            showLimitAlert(QStringLiteral("视频只能上传一个！"));
        else
            presentPicker(m_accessoryNum <= kMaxAccessories - 1 ? 1 : 0, ui::PhotoPickerController::Mode::Videos);
        return;
    }
    // A video is always first among local files, so it is tile 2 and photos start at tile 3: with
    // a video and two photos, tile 4 is photo 1.
    if (m_isHasVideo) {
        if (item == 2)
            playVideo();
        else
            openPhotoBrowser(item - 3);
        return;
    }
    openPhotoBrowser(item - 2);
}

void ZVAccessoryDetailViewController::showLimitAlert(const QString& message)
{
    // A one-button notice, shown through the host; without a host nothing appears.
    auto* alert = ui::AlertController::alertControllerWithTitle(QStringLiteral("温馨提示"), message, ui::AlertController::Style::Alert);
    alert->addAction(ui::AlertAction::action(QStringLiteral("我知道了"), ui::AlertAction::Style::Cancel));
    if (ui::ViewController* h = host())
        h->presentViewController(alert, true);
}

void ZVAccessoryDetailViewController::presentPicker(int maxCount, ui::PhotoPickerController::Mode mode)
{
    // maxCount is how many items the picker lets through, and the mode limits it to photos or
    // videos.
    auto* picker = new ui::PhotoPickerController(maxCount, this, mode);
    // The picker holds its delegate weakly: it must not report to a panel that has gone.
    connect(this, &QObject::destroyed, picker, [picker] { picker->setPickerDelegate(nullptr); });
    if (ui::ViewController* h = host())
        h->presentViewController(picker, true);
}

void ZVAccessoryDetailViewController::didFinishPickingPhotos(ui::PhotoPickerController*,
                                                             const QList<std::shared_ptr<platform::PhotoAsset>>& assets)
{
    // Only the first asset decides between video and photos.
    if (assets.isEmpty() || !assets.first())
        return;
    if (assets.first()->kind == platform::PhotoAsset::Video) {
        // The video is compressed before it is added, and the HUD stays up until it ends; if the
        // panel has gone by then, the result is dropped.
        ZVHUD::showMessage(QStringLiteral("视频正在压缩中..."));
        QPointer<ZVAccessoryDetailViewController> self(this);
        ZVFileLocalPath::saveVideo(
            *assets.first(),
            [self](std::shared_ptr<ZVFileModel> model) {
                ZVHUD::hideHUD();
                if (self && model)
                    self->addLocalFiles({model}, true);
            },
            [](const ZVError&) {
                ZVHUD::hideHUD();
                ZVHUD::showError(QStringLiteral("视频压缩失败"));
            });
        return;
    }
    // Photos are saved together and added at once.
    addLocalFiles(ZVFileLocalPath::saveFilelist(QList<std::shared_ptr<platform::PhotoAsset>>(assets)), false);
}

// Adds to the count, then puts a video first, where tapLocalGridItem and playVideo expect it, and
// appends photos after it.
void ZVAccessoryDetailViewController::addLocalFiles(const QList<std::shared_ptr<ZVFileModel>>& files, bool video)
{
    m_accessoryNum += int(files.size());
    setConfirmCount(m_accessoryTwoButton, m_accessoryNum);
    if (video) {
        m_isHasVideo = true;
        m_arrayForLocalData.prepend(files.first());
    } else {
        m_arrayForLocalData.append(files);
    }
    reloadGrid();
}

void ZVAccessoryDetailViewController::deleteAccessory(const std::shared_ptr<ZVFileModel>& file)
{
    // A second tap before the grid is redrawn finds the file gone and changes nothing.
    if (!m_arrayForLocalData.removeOne(file))
        return;
    // Removing the video frees the video tile for another one.
    if (isVideoFile(file))
        m_isHasVideo = false;
    QPointer<ZVAccessoryDetailViewController> self(this);
    // The grid redraw and the count follow half a second later; at zero the confirm button goes
    // grey.
    platform::dispatch::after(0.5, [self] {
        if (!self)
            return;
        self->reloadGrid();
        --self->m_accessoryNum;
        self->setConfirmCount(self->m_accessoryTwoButton, self->m_accessoryNum);
        if (self->m_accessoryNum == 0)
            self->setConfirmEnabled(self->m_accessoryTwoButton, false);
    });
}

// photoIndex counts photos only, matching tapLocalGridItem's offsets; an index outside them shows
// nothing.
void ZVAccessoryDetailViewController::openPhotoBrowser(int photoIndex)
{
    // The photos in grid order, the video left out; the grid's picture of each is shown while
    // the file loads and is the one the browser zooms from.
    QList<ui::PhotoBrowserPhoto> photos;
    for (const auto& file : std::as_const(m_arrayForLocalData))
        if (file && !isVideoFile(file))
            photos.append({file->fileURL, file->thumbnail, QString()});
    if (photoIndex < 0 || photoIndex >= photos.size())
        return;
    if (ui::ViewController* h = host())
        h->presentViewController(new ui::PhotoBrowser(photos, photoIndex), true);
}

void ZVAccessoryDetailViewController::playVideo()
{
    // The video is always local file 0 when there is one.
    const auto file = m_arrayForLocalData.value(0);
    if (!file)
        return;
    // A path is turned into a file URL; an address already starting "file:" is used as it is.
    const QString url = file->fileURL.startsWith(QLatin1String("file:")) ? file->fileURL : QUrl::fromLocalFile(file->fileURL).toString();
    ui::ViewController* h = host();
    if (ui::NavigationController* nav = h ? h->navigationController() : nullptr)
        nav->presentViewController(ZVCloudTeachRoad::makeMoviePlayer(url), true);
}

// ---- Confirm, tabs, filter -----------------------------------------------------------------

void ZVAccessoryDetailViewController::setConfirmCount(ui::Button* button, int count)
{
    // For three choices the title reads "确定(3)".
    button->setTitle(QStringLiteral("确定(%1)").arg(count));
}

// Disabling also drops the count from the title; enabling keeps the title as it is, so callers set
// the count separately.
void ZVAccessoryDetailViewController::setConfirmEnabled(ui::Button* button, bool enabled)
{
    button->setBackgroundColor(enabled ? detailBlue() : detailGrey());
    if (!enabled)
        button->setTitle(QStringLiteral("确定"));
    button->setEnabled(enabled);
}

// Builds the hand-off for the composer. List types and type 3 need at least one chosen item, type
// 6 needs local files, and type 4 sends any mix, even none.
void ZVAccessoryDetailViewController::didClickButtonForSendAccessory()
{
    // Cleared on every tap so repeated confirms do not pile up items.
    m_arrayForSelectedRequestData.clear();
    ZVSendAccessoryHandOff handOff;
    handOff.taskType = m_taskType;
    handOff.unitIdStr = m_lessonId;
    handOff.lessonName = m_lessonName;
    handOff.saveDataDic = m_saveDataDic;
    const auto collectChosen = [this] {
        // Items are taken in the order they were chosen, and a path past the data is skipped.
        for (const ui::IndexPath& p : std::as_const(m_selected))
            if (p.row >= 0 && p.row < m_arrayForRequestData.size())
                m_arrayForSelectedRequestData.append(m_arrayForRequestData[p.row]);
    };
    if (m_taskType == u"1" || m_taskType == u"2" || m_taskType == u"3" || m_taskType == u"5") {
        // More choices than items means the data changed under the choices, and nothing is sent.
        if (m_arrayForRequestData.size() < m_selected.size())
            return;
        collectChosen();
        if (m_arrayForSelectedRequestData.isEmpty())
            return;
        handOff.requestResourceArray = m_arrayForSelectedRequestData;
        handOff.gradeNumStr = m_gradeNumStr;
    } else if (m_taskType == u"6") {
        if (m_arrayForLocalData.isEmpty())
            return;
        handOff.localResourceArray = m_arrayForLocalData;
    } else if (m_taskType == u"4") {
        collectChosen();
        handOff.localResourceArray = m_arrayForLocalData;
        handOff.requestResourceArray = m_arrayForSelectedRequestData;
        handOff.subjectName = m_courseNameStr;
    } else {
        return;
    }
    QPointer<ZVAccessoryDetailViewController> self(this);
    // The composer calls back with its saved form: the panel shows again and keeps the form, to
    // hand it back on the next confirm.
    handOff.sendAccessoryBlock = [self](const QVariantMap& savedForm) {
        if (!self)
            return;
        self->view()->setHidden(false);
        self->m_saveDataDic = std::make_shared<QVariantMap>(savedForm);
    };
    ui::ViewController* h = host();
    ui::NavigationController* nav = h ? h->navigationController() : nullptr;
    if (!nav)
        return;
    // Hidden only once a navigation controller is found, so a failed confirm leaves the panel
    // visible.
    view()->setHidden(true);
    nav->pushViewController(ZVCloudTeachRoad::makeComposer(handOff), false);
}

// Switching tabs. Going to local hides the empty and failed pages and moves the underline under
// 本地上传; going back to cloud brings the empty page back if there are still no items.
void ZVAccessoryDetailViewController::didClickButtonForChangeResource(int tag)
{
    ui::Button* tapped = tag == 1 ? m_cloudResourceButton : m_localUploadButton;
    if (tapped->isSelected()) {
        // 云端资源 tapped again over its failed page tries again.
        if (tag == 1 && m_load.isFailedPageShown())
            requestCloudTeachResource();
        return;
    }
    const double PW = m_accessoryTwoView->width();
    m_cloudResourceButton->setSelected(tag == 1);
    m_localUploadButton->setSelected(tag == 2);
    m_siftButton->setHidden(tag == 2);
    m_siftButton->setEnabled(tag == 1);
    if (tag == 2) {
        if (m_pageView)
            m_pageView->setHidden(true);
        m_load.dismiss();
        m_scollLine->setFrame({PW + 60 - 170, 37, 70, 1});
    } else {
        m_scollLine->setFrame({40, 37, 70, 1});
        if (m_arrayForRequestData.isEmpty() && m_pageView)
            m_pageView->setHidden(false);
    }
    reloadGrid();
    // Back on 云端资源 after its load failed: it asks again.
    if (tag == 1 && !m_load.hasShown())
        requestCloudTeachResource();
}

void ZVAccessoryDetailViewController::didClickButtonForSift()
{
    ui::ViewController* h = host();
    ui::NavigationController* nav = h ? h->navigationController() : nullptr;
    if (!nav)
        return;
    view()->setHidden(true);
    auto* sift = new ZVSiftViewController();
    QPointer<ZVAccessoryDetailViewController> self(this);
    sift->siftTypeBlock = [self](const QStringList& types) {
        if (!self)
            return;
        self->view()->setHidden(false);
        const ui::Size screen = ui::Screen::mainScreen().size();
        self->m_accessoryTwoView->setFrame({0, 0, screen.width - kDetailLeft, screen.height - 20});
        if (types.isEmpty())
            return;
        self->m_siftType = types.first();
        self->m_defaultTipStr = QStringLiteral("没有符合条件的资源");
        // The count also holds local files, so only the cloud choices are taken off it before they
        // are dropped.
        self->m_accessoryNum -= int(self->m_selected.size());
        self->setConfirmCount(self->m_accessoryTwoButton, self->m_accessoryNum);
        self->m_arrayForRequestData.clear();
        self->m_selected.clear();
        // The grid shows nothing of the new type until it comes: a failure says so.
        self->reloadGrid();
        // forgetShown makes the state look like nothing has loaded yet, until the new answer
        // arrives.
        self->m_load.forgetShown();
        self->requestCloudTeachResource();
    };
    nav->pushViewController(sift, false);
}
