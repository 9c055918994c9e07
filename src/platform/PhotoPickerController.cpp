/*
 * Holds the picker's state: the assets, read from the library once at construction and filtered by
 * mode, and m_picked, their indexes in pick order. The grid controller reads these through assets
 * and pickOrderOfAsset and calls togglePickAtIndex, done and cancel. Each change to the picks
 * calls m_grid->refresh. done and cancel dismiss first, then report through the virtual
 * reportPicked or reportCancel, to the delegate first and then the block.
 */
#include "PhotoPickerController.h"

#include "AlertController.h"
#include "PhotoLibrary.h"
#include "PhotoPickerGridController.h"

namespace ui {

PhotoPickerController::PhotoPickerController(int maxCount, PhotoPickerControllerDelegate* delegate, Mode mode)
    : m_maxCount(qMax(0, maxCount)), m_mode(mode), m_delegate(delegate)
{
    m_assets = platform::PhotoLibrary::assets(mode == Mode::Videos ? platform::PhotoLibrary::VideosOnly : platform::PhotoLibrary::PhotosOnly);
    m_grid = new PhotoPickerGridController(this);
    setViewControllers({m_grid}, false);
}

QString PhotoPickerController::limitMessage(int maxCount, Mode mode)
{
    return mode == Mode::Videos ? QStringLiteral("你最多只能选择%1个视频").arg(maxCount) : QStringLiteral("你最多只能选择%1张照片").arg(maxCount);
}

QList<std::shared_ptr<platform::PhotoAsset>> PhotoPickerController::pickedAssets() const
{
    QList<std::shared_ptr<platform::PhotoAsset>> list;
    // m_picked order is the pick order, so the report lists assets in the order they were tapped.
    for (int i : m_picked)
        list.append(m_assets.at(i));
    return list;
}

bool PhotoPickerController::togglePickAtIndex(int index)
{
    if (index < 0 || index >= m_assets.size())
        return false;
    // An asset already picked is unpicked. Later picks move up: with picks [5, 2, 8], removing 2
    // makes asset 8 order 2.
    if (m_picked.removeOne(index)) {
        m_grid->refresh();
        return false;
    }
    // When the picks are full, the limit alert is shown and nothing changes.
    if (m_picked.size() >= m_maxCount) {
        auto* alert = AlertController::alertControllerWithTitle(QString(), limitMessage(m_maxCount, m_mode), AlertController::Style::Alert);
        alert->addAction(AlertAction::action(QStringLiteral("我知道了"), AlertAction::Style::Cancel));
        presentViewController(alert, true);
        return false;
    }
    m_picked.append(index);
    m_grid->refresh();
    // Subclasses that set m_finishOnPick confirm at the first pick.
    if (m_finishOnPick)
        done();
    return true;
}

void PhotoPickerController::done()
{
    // The list is taken before the dismissal, so the report holds the picks as they were when
    // confirmed.
    const auto picked = pickedAssets();
    // Held until the report, which comes after the dismissal as on the phone.
    Strong<PhotoPickerController> keep(this);
    dismissViewControllerAnimated(true, [keep, picked] { keep->reportPicked(picked); });
}

void PhotoPickerController::cancel()
{
    Strong<PhotoPickerController> keep(this);
    dismissViewControllerAnimated(true, [keep] { keep->reportCancel(); });
}

void PhotoPickerController::reportPicked(const QList<std::shared_ptr<platform::PhotoAsset>>& assets)
{
    if (m_delegate)
        m_delegate->didFinishPickingPhotos(this, assets);
    if (didFinishPicking)
        didFinishPicking(assets);
}

void PhotoPickerController::reportCancel()
{
    if (m_delegate)
        m_delegate->didCancelPicking(this);
    if (didCancel)
        didCancel();
}

} // namespace ui
