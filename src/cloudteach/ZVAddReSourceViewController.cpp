/*
 * Builds and drives the add-media sheet: a grid set 60 points in from the left, whose first three
 * items are the add tiles for photo, recording and video, followed by one item per photo, under a
 * bar that holds the upload button. The grid and the bar are created lazily and each one creates
 * the other, so calling either getter builds both. The files live in m_photos, m_audioModel and
 * m_videoModel, and each change made in this file ends in reloadData. That call refreshes the grid
 * and recounts m_count, the figure addTile checks against the nine-file limit. Taps, picks,
 * confirmation and drags are handed to the delegate rather than acted on here.
 */
#include "ZVAddReSourceViewController.h"

#include "Button.h"
#include "Color.h"
#include "Dispatch.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "PhotoAsset.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVError.h"
#include "ZVFileLocalPath.h"
#include "ZVHUD.h"
#include "ZVResourceFileCollectionViewCell.h"

ZVAddReSourceViewController::ZVAddReSourceViewController() = default;

ZVAddReSourceViewController::~ZVAddReSourceViewController()
{
    // Detaches the grid, if it still exists, so it makes no further calls into this object while
    // it is being destroyed.
    if (m_baseView) {
        m_baseView->setDataSource(nullptr);
        m_baseView->setDelegate(nullptr);
    }
}

void ZVAddReSourceViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    m_tileImages = {QStringLiteral("sendBlackboard_img_addPhoto"), QStringLiteral("sendHomework_img_addVoice"),
                    QStringLiteral("sendHomework_img_addvideo")};
    view()->setBackgroundColor(QColor::fromRgbF(10 / 255.0, 10 / 255.0, 10 / 255.0, 0.1));
    // Every pan anywhere on the sheet goes to moveCollectionView, which slides the grid and bar
    // and dismisses the sheet after a long enough rightward drag.
    view()->addGestureRecognizer(
        new ui::PanGestureRecognizer([this](ui::GestureRecognizer* g) { moveCollectionView(static_cast<ui::PanGestureRecognizer*>(g)); }));
}

ui::CollectionView* ZVAddReSourceViewController::baseView()
{
    if (!m_baseView) {
        const double V = view()->width(), H = view()->height();
        // Two tiles per line: of the grid's width V - 60, 36 goes to the side insets and 18 to the
        // gap, so with V = 375 each side is 130.5.
        const double side = (V - kGridLeft - 54) / 2;
        ui::CollectionViewFlowLayout layout;
        // The 62-point top inset leaves room for the 44-point bar that topView lays over the
        // grid's top edge.
        layout.sectionInset = ui::EdgeInsets(62, 18, 18, 18);
        layout.itemSize = ui::Size(side, side);
        // Full lines spread their two tiles to the edges, 18 apart; a last line that is not
        // full keeps the least spacing, which must be the same 18 for it to line up with them.
        layout.minimumInteritemSpacing = (V - kGridLeft - 2 * 18) - 2 * side;
        auto* grid = new ui::CollectionView(ui::Rect(kGridLeft, 0, V - kGridLeft, H), layout);
        grid->setBackgroundColor(ui::colors::white());
        grid->setAllowsMultipleSelection(true);
        grid->registerCell(QLatin1String(ZVResourceFileCollectionViewCell::kReuseIdentifier),
                           [](const ui::Rect& frame) -> ui::CollectionViewCell* { return new ZVResourceFileCollectionViewCell(frame); });
        grid->setDataSource(this);
        grid->setDelegate(this);
        view()->addSubview(grid);
        // m_baseView must be set before topView() runs, because topView calls baseView() and the
        // two would otherwise recurse without end.
        m_baseView = grid;
        topView();
    }
    return m_baseView;
}

ui::View* ZVAddReSourceViewController::topView()
{
    if (!m_topView) {
        ui::CollectionView* grid = baseView();
        // The bar matches the grid's origin and width, so moveCollectionView keeps the two aligned
        // by copying the grid's x into the bar.
        auto* bar = new ui::View(ui::Rect(grid->x(), grid->y(), grid->width(), 44));
        bar->setBackgroundColor(QColor(246, 246, 246));
        auto* line = new ui::View(ui::Rect(0, 43, grid->width(), 1));
        line->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#e6e6e6")));
        bar->addSubview(line);
        auto* upload = new ui::Button(ui::Rect(grid->width() - 20 - 75, 8, 75, 28), ui::Button::Type::Custom);
        upload->setTag(kUploadTag);
        upload->setTitle(QStringLiteral("上传(0)"));
        upload->setTitleColor(ui::colors::white());
        upload->titleLabel()->setFont(ui::Font::systemFont(14));
        upload->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(QColor(252, 108, 38))));
        upload->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(QColor(Qt::lightGray))), ui::ControlState::Disabled);
        ZVCommonMethod::addLayer(upload, 0, ZVColorFromHexString(QStringLiteral("#e6e6e6")), 2);
        // Stays disabled until reloadButtonTitle counts at least one file.
        upload->setEnabled(false);
        upload->addTarget([this] { comfirmUpload(); }, ui::ControlEvent::TouchUpInside, this);
        bar->addSubview(upload);
        view()->addSubview(bar);
        m_topView = bar;
    }
    return m_topView;
}

// Looks the button up by tag inside the bar, which also creates the bar and the grid if they do
// not exist yet.
ui::Button* ZVAddReSourceViewController::uploadButton() { return static_cast<ui::Button*>(topView()->viewWithTag(kUploadTag)); }

ZVResourceFileCollectionViewCell* ZVAddReSourceViewController::cellForItem(int item)
{
    // Scrolls without animation and forces a layout first, so the item has a laid-out cell to
    // return.
    baseView()->scrollToItemAtIndexPath({item, 0}, false);
    baseView()->layoutSubviews();
    return static_cast<ZVResourceFileCollectionViewCell*>(baseView()->cellForItemAtIndexPath({item, 0}));
}

void ZVAddReSourceViewController::reloadData()
{
    baseView()->reloadData();
    reloadButtonTitle();
}

void ZVAddReSourceViewController::clearData()
{
    m_photos.clear();
    m_audioModel.reset();
    m_videoModel.reset();
    reloadData();
}

void ZVAddReSourceViewController::removeFiles(const QList<std::shared_ptr<ZVFileModel>>& files)
{
    for (const auto& f : files) {
        // Files are matched by shared_ptr identity, not by path, so only models this controller
        // already holds are removed.
        m_photos.removeAll(f);
        if (f == m_audioModel)
            m_audioModel.reset();
        if (f == m_videoModel)
            m_videoModel.reset();
    }
    reloadData();
}

void ZVAddReSourceViewController::reloadButtonTitle()
{
    // For example, two photos and a video give 3, so the title reads 上传(3) and the button is
    // enabled; with no files it reads 0 and the button is disabled.
    m_count = int(m_photos.size()) + (m_videoModel ? 1 : 0) + (m_audioModel ? 1 : 0);
    ui::Button* upload = uploadButton();
    upload->setTitle(QStringLiteral("上传(%1)").arg(m_count));
    upload->setEnabled(m_count >= 1);
}

ui::CollectionViewCell* ZVAddReSourceViewController::cellForItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath)
{
    auto* cell = static_cast<ZVResourceFileCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QLatin1String(ZVResourceFileCollectionViewCell::kReuseIdentifier), indexPath));
    ui::Button* del = cell->deleteButton();
    // Cells are reused, so earlier targets are dropped to keep one tap from firing several
    // removals. The handler reads the tag at tap time, so it follows whatever entry the cell now
    // shows.
    del->removeAllTargets();
    del->addTarget([this, del] { removeFile(del->tag()); }, ui::ControlEvent::TouchUpInside, this);
    cell->bottomView()->setHidden(true);
    const int item = indexPath.row;
    auto showDelete = [del](int tag) {
        del->setHidden(false);
        del->setTag(tag);
    };
    // Items 1 and 2 show the held recording or video and fall back to their add tile when there is
    // none, while item 0 is always the photo tile. Their delete tags 1 and 2 are the values
    // removeFile expects.
    if (item == 1 && m_audioModel) {
        cell->imageView()->setImage(ui::Image::named(QStringLiteral("zarvo_audio_default_icon")));
        showDelete(1);
    } else if (item == 2 && m_videoModel) {
        cell->imageView()->setImage(ui::Image(m_videoModel->thumbnail));
        cell->setTime(m_videoModel->totaltime);
        showDelete(2);
    } else if (item >= kTileCount) {
        const auto photo = m_photos.value(item - kTileCount);
        cell->imageView()->setImage(photo ? ui::Image(photo->thumbnail) : ui::Image());
        showDelete(item);
        cell->contentView()->bringSubviewToFront(del);
    } else {
        cell->imageView()->setImage(ui::Image::named(m_tileImages.value(item)));
        del->setHidden(true);
    }
    return cell;
}

void ZVAddReSourceViewController::didSelectItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, true);
    const int item = indexPath.row;
    if (item == 1 && m_audioModel) {
        if (m_delegate)
            m_delegate->reSourceVCDidSelectedFileTypeWithInfo(this, 1, {{QStringLiteral("file"), QStringList{m_audioModel->fileURL}}});
    } else if (item == 2 && m_videoModel) {
        if (m_delegate)
            m_delegate->reSourceVCDidSelectedFileTypeWithInfo(this, 2, {{QStringLiteral("file"), QStringList{m_videoModel->fileURL}}});
    } else if (item < kTileCount) {
        // An empty slot: the item number becomes the type sent to the delegate, 0 for photo, 1 for
        // recording and 2 for video.
        addTile(item);
    } else {
        QStringList files;
        QVariantList views;
        // Stays null until a visible photo cell is met, so any photos before the first visible one
        // get a null view.
        QObject* lastShown = nullptr;
        for (int i = 0; i < m_photos.size(); ++i) {
            files.append(m_photos[i]->fileURL);
            // A photo scrolled away starts its zoom from the nearest earlier one on screen.
            auto* cell = static_cast<ZVResourceFileCollectionViewCell*>(collectionView->cellForItemAtIndexPath({i + kTileCount, 0}));
            if (cell)
                lastShown = cell->imageView();
            views.append(QVariant::fromValue(lastShown));
        }
        // index is the tapped photo's position among the photos; for example, item 4 gives 1.
        if (m_delegate)
            m_delegate->reSourceVCDidSelectedFileTypeWithInfo(
                this, 0, {{QStringLiteral("file"), files}, {QStringLiteral("view"), views}, {QStringLiteral("index"), item - kTileCount}});
    }
}

void ZVAddReSourceViewController::addTile(int type)
{
    // m_count comes from the last reloadButtonTitle, so it includes the recording and the video;
    // at nine the delegate is not asked.
    if (m_count >= kMaxFiles) {
        ZVHUD::showError(QStringLiteral("最多添加9个文件"));
        return;
    }
    if (m_delegate)
        m_delegate->reSourceVCDidSelectedFileType(this, type);
}

void ZVAddReSourceViewController::removeFile(int tag)
{
    // Tag 0 and tags past the end of the photo list remove nothing, but the grid is still
    // reloaded.
    if (tag == 1)
        m_audioModel.reset();
    else if (tag == 2)
        m_videoModel.reset();
    else if (tag >= kTileCount && tag - kTileCount < m_photos.size())
        m_photos.removeAt(tag - kTileCount);
    reloadData();
}

void ZVAddReSourceViewController::didFinishPickingPhotos(ui::PhotoPickerController*, const QList<std::shared_ptr<platform::PhotoAsset>>& assets)
{
    if (assets.isEmpty() || !assets.first())
        return;
    // Only the first asset decides the kind: a video pick uses just that one asset, while any
    // other pick saves every asset as a photo.
    if (assets.first()->kind == platform::PhotoAsset::Video) {
        ZVHUD::showMessage(QStringLiteral("视频正在压缩中..."));
        // Compression finishes later. The QPointer lets the callback skip storing the model if the
        // controller is gone, and the HUD is hidden either way. On failure, any earlier video
        // stays in place.
        QPointer<ZVAddReSourceViewController> self(this);
        ZVFileLocalPath::saveVideo(
            *assets.first(),
            [self](std::shared_ptr<ZVFileModel> model) {
                ZVHUD::hideHUD();
                if (!self)
                    return;
                self->m_videoModel = std::move(model);
                self->reloadData();
            },
            [](const ZVError&) {
                ZVHUD::hideHUD();
                ZVHUD::showError(QStringLiteral("压缩失败"));
            });
        return;
    }
    // New photos are appended after the existing ones, so they appear at the end of the grid.
    m_photos.append(ZVFileLocalPath::saveFilelist(assets));
    reloadData();
}

void ZVAddReSourceViewController::comfirmUpload()
{
    if (m_delegate)
        m_delegate->comfirmVC(this);
}

void ZVAddReSourceViewController::dismissSelf()
{
    if (m_delegate)
        m_delegate->dismissVC(this);
}

void ZVAddReSourceViewController::moveCollectionView(ui::PanGestureRecognizer* pan)
{
    ui::CollectionView* grid = baseView();
    ui::View* bar = topView();
    const double W = view()->width();
    auto place = [grid, bar](double centerX) {
        grid->setCenter({centerX, grid->centerY()});
        bar->setFrame({grid->x(), bar->y(), bar->width(), bar->height()});
    };
    // While the drag moves, each callback applies only the increment since the previous one,
    // because the translation is reset to zero afterwards.
    if (pan->hasBegun()) {
        const double dx = pan->translationInView(view()).x;
        const double x = grid->x();
        // Rightward motion is followed freely, but leftward motion is clamped so the grid's left
        // edge stops at 60. For example, x = 80 with dx = -30 would reach 50, so the grid moves by
        // -20 and lands on 60.
        if (dx > 0)
            place(grid->centerX() + dx);
        else if (x + dx - kGridLeft <= 0)
            place(grid->centerX() - (x - kGridLeft));
        else
            place(grid->centerX() + dx);
        pan->setTranslation({0, 0}, view());
        return;
    }
    if (pan->state() != ui::GestureRecognizer::State::Ended)
        return;
    // rest is the centre that puts the grid's left edge at 60, because the grid's width is W - 60.
    const double rest = W - grid->width() / 2;
    // Dismisses once the centre passes W - 60. For example, with W = 375 and a width of 315, rest
    // is 217.5, so a drag of more than 97.5 points dismisses.
    if (grid->centerX() + kGridLeft > W) {
        dismissSelf();
        QPointer<ZVAddReSourceViewController> self(this);
        // Slides the grid and bar back to rest 0.3 s after dismissal begins, provided the
        // controller still exists; a shorter drag snaps back at once.
        platform::dispatch::after(0.3, [self, place, rest] {
            if (self)
                place(rest);
        });
    } else {
        place(rest);
    }
    pan->setTranslation({0, 0}, view());
}
