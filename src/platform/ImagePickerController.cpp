/*
 * Sets up a one-picture picker. After the base class reports a pick, the first asset's
 * full-resolution image goes to didFinishPickingImage, cropped to its centred square when editing
 * is allowed.
 */
#include "ImagePickerController.h"

#include "PhotoPickerGridController.h"

namespace ui {

ImagePickerController::ImagePickerController(SourceType source) : PhotoPickerController(1, nullptr, Mode::Photos), m_source(source)
{
    m_finishOnPick = true;
    gridController()->setTitle(source == SourceType::Camera ? QStringLiteral("拍照") : QStringLiteral("照片"));
}

void ImagePickerController::reportPicked(const QList<std::shared_ptr<platform::PhotoAsset>>& assets)
{
    PhotoPickerController::reportPicked(assets);
    if (assets.isEmpty() || !didFinishPickingImage)
        return;
    QImage image = assets.first()->fullResolutionImage();
    if (m_allowsEditing && !image.isNull()) {
        const int side = qMin(image.width(), image.height());
        // Example: a 400×300 picture gives side 300, so the crop is 300×300 at (50, 0).
        image = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    }
    didFinishPickingImage(image);
}

} // namespace ui
