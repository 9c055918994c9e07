#pragma once
#include "PhotoPickerController.h"

#include <QImage>

namespace ui {

// The single-picture picker of the photo library and the camera stand-in: the desktop has no
// camera, so "taking a picture" is picking one file of the library, and the first pick
// confirms. It dismisses itself and then hands over the picture, upright; with editing
// allowed, the centred square of it, as the phone's square crop gives by default.
class ImagePickerController : public PhotoPickerController {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary, Camera };

    explicit ImagePickerController(SourceType source = SourceType::PhotoLibrary);
    SourceType sourceType() const { return m_source; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool on) { m_allowsEditing = on; }
    std::function<void(const QImage& image)> didFinishPickingImage;

    // Whether a source can be used here (both are: the camera is the library).
    static bool isSourceTypeAvailable(SourceType) { return true; }

protected:
    void reportPicked(const QList<std::shared_ptr<platform::PhotoAsset>>& assets) override;

private:
    SourceType m_source;
    bool m_allowsEditing = false;
};

} // namespace ui
