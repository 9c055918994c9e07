#pragma once
#include "NavigationController.h"
#include "PhotoAsset.h"

#include <QList>
#include <functional>
#include <memory>

namespace ui {

class PhotoPickerController;
class PhotoPickerGridController;

// Optional; held weakly.
class PhotoPickerControllerDelegate {
public:
    virtual ~PhotoPickerControllerDelegate() = default;
    virtual void didFinishPickingPhotos(PhotoPickerController*, const QList<std::shared_ptr<platform::PhotoAsset>>& /*assets*/) {}
    virtual void didCancelPicking(PhotoPickerController*) {}
};

// The multi-select picker of the photo library (platform::PhotoLibrary): a grid of the
// library's photos, or of its videos in video mode, of which the user picks up to a maximum
// and confirms with "完成". Present it modally; it dismisses itself and then reports the
// picked assets in the order they were picked (to the delegate and to didFinishPicking).
// A pick beyond the maximum is refused with an alert; a maximum of 0 allows none.
class PhotoPickerController : public NavigationController {
    Q_OBJECT
public:
    enum class Mode { Photos, Videos };
    using FinishBlock = std::function<void(const QList<std::shared_ptr<platform::PhotoAsset>>& assets)>;

    explicit PhotoPickerController(int maxCount, PhotoPickerControllerDelegate* delegate = nullptr, Mode mode = Mode::Photos);

    int maxCount() const { return m_maxCount; }
    Mode mode() const { return m_mode; }
    PhotoPickerControllerDelegate* pickerDelegate() const { return m_delegate; }
    void setPickerDelegate(PhotoPickerControllerDelegate* delegate) { m_delegate = delegate; }
    FinishBlock didFinishPicking;
    std::function<void()> didCancel;

    // What the grid shows, read from the library when the picker was made.
    const QList<std::shared_ptr<platform::PhotoAsset>>& assets() const { return m_assets; }
    QList<std::shared_ptr<platform::PhotoAsset>> pickedAssets() const;
    // 1-based place of the asset in the pick order; 0 when not picked.
    int pickOrderOfAsset(int index) const { return int(m_picked.indexOf(index)) + 1; }
    // As a tap on the tile: picks or unpicks; a pick beyond the maximum shows the limit alert.
    // True when the asset is picked afterwards.
    bool togglePickAtIndex(int index);
    // As "完成" and "取消".
    void done();
    void cancel();

    // The alert's text for a maximum: "你最多只能选择9张照片", "你最多只能选择1个视频".
    static QString limitMessage(int maxCount, Mode mode);
    PhotoPickerGridController* gridController() const { return m_grid; }

protected:
    // After the dismissal; the image picker reports an image instead.
    virtual void reportPicked(const QList<std::shared_ptr<platform::PhotoAsset>>& assets);
    virtual void reportCancel();
    // The image picker confirms at the first pick.
    bool m_finishOnPick = false;

private:
    int m_maxCount;
    Mode m_mode;
    PhotoPickerControllerDelegate* m_delegate;
    QList<std::shared_ptr<platform::PhotoAsset>> m_assets;
    QList<int> m_picked;
    PhotoPickerGridController* m_grid = nullptr;
};

} // namespace ui
