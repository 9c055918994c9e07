/*
 * Serves the picker's grid as its collection view data source and delegate, reading everything
 * from PhotoPickerController. A tap forwards to togglePickAtIndex, which calls back into refresh;
 * refresh relabels the done button and reloads the whole grid. Because every reload asks again for
 * each visible cell, thumbnails are cached by row. The flow layout is rebuilt on each layout pass
 * for kColumns columns.
 */
#include "PhotoPickerGridController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "ImageView.h"
#include "NavigationItem.h"
#include "PhotoPickerCell.h"
#include "PhotoPickerController.h"

namespace ui {

namespace {
const QString kPickerCellId = QStringLiteral("PhotoPickerCell");
}

PhotoPickerGridController::PhotoPickerGridController(PhotoPickerController* picker) : m_picker(picker)
{
    setTitle(picker->mode() == PhotoPickerController::Mode::Videos ? QStringLiteral("视频") : QStringLiteral("相机胶卷"));
}

void PhotoPickerGridController::viewDidLoad()
{
    // With no extended edges the grid starts below the navigation bar instead of under it.
    setEdgesForExtendedLayout(RectEdge::None);
    view()->setBackgroundColor(colors::white());
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("取消"), BarButtonItem::Style::Plain, [this] { m_picker->cancel(); }));

    m_grid = new CollectionView;
    m_grid->setBackgroundColor(colors::white());
    m_grid->registerCell(kPickerCellId, [](const Rect& frame) { return new PhotoPickerCell(frame); });
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    view()->addSubview(m_grid);

    m_bar = new View;
    m_bar->setBackgroundColor(colorFromRGB(253, 253, 253));
    view()->addSubview(m_bar);
    m_done = new Button;
    m_done->setTitleColor(colorFromRGB(9, 187, 7));
    m_done->setTitleColor(colorFromRGB(9, 187, 7, 0.4), ControlState::Disabled);
    // The button is enabled only while something is picked, so done never runs with an empty list
    // from here.
    m_done->addTarget([this] { m_picker->done(); });
    m_bar->addSubview(m_done);
    // Calls to refresh before the view loads return early; this call catches up with the picks.
    refresh();
}

void PhotoPickerGridController::viewDidLayoutSubviews()
{
    const Rect b = view()->bounds();
    m_bar->setFrame({0, b.height() - kBarHeight, b.width(), kBarHeight});
    m_done->setFrame({b.width() - 90, 0, 80, kBarHeight});
    m_grid->setFrame({0, 0, b.width(), b.height() - kBarHeight});
    CollectionViewFlowLayout layout;
    // The side is floored so four tiles and five gaps fit: width 375 gives (375 - 20) / 4 = 88.75,
    // floored to 88.
    const double side = std::floor((b.width() - kSpacing * (kColumns + 1)) / kColumns);
    layout.itemSize = {side, side};
    layout.minimumInteritemSpacing = kSpacing;
    layout.minimumLineSpacing = kSpacing;
    layout.sectionInset = {kSpacing, kSpacing, kSpacing, kSpacing};
    m_grid->setCollectionViewLayout(layout);
}

void PhotoPickerGridController::refresh()
{
    if (!isViewLoaded())
        return;
    // The done button's count comes from the picker's list, so it matches the badges.
    const int n = int(m_picker->pickedAssets().size());
    m_done->setTitle(n > 0 ? QStringLiteral("完成(%1)").arg(n) : QStringLiteral("完成"));
    m_done->setEnabled(n > 0);
    m_grid->reloadData();
}

int PhotoPickerGridController::numberOfItemsInSection(CollectionView*, int) { return int(m_picker->assets().size()); }

CollectionViewCell* PhotoPickerGridController::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<PhotoPickerCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kPickerCellId, indexPath));
    const auto& asset = m_picker->assets().at(indexPath.row);
    // Assets are fixed when the picker is made, so a row always names the same asset and its
    // cached thumbnail stays valid.
    auto thumb = m_thumbnails.find(indexPath.row);
    if (thumb == m_thumbnails.end())
        thumb = m_thumbnails.insert(indexPath.row, Image(asset->thumbnail()));
    cell->thumbnailView()->setImage(*thumb);
    cell->setPickOrder(m_picker->pickOrderOfAsset(indexPath.row));
    // Photos pass -1, which hides the duration strip.
    cell->setDuration(asset->kind == platform::PhotoAsset::Video ? asset->duration : -1);
    return cell;
}

void PhotoPickerGridController::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    // The selection is cleared at once; the pick state shows through the badge, not the cell's
    // selection.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    m_picker->togglePickAtIndex(indexPath.row);
}

} // namespace ui
