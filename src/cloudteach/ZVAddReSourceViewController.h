#pragma once
#include "CollectionView.h"
#include "GestureRecognizer.h"
#include "PhotoPickerController.h"
#include "ViewController.h"
#include "ZVAddReSourceViewControllerDelegate.h"
#include "ZVFileModel.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

namespace ui {
class Button;
}

class ZVResourceFileCollectionViewCell;

// The sheet in which a teacher collects the media for one lesson of the cloud disk: one voice
// recording, one video and photos, nine files at most. It records, picks and uploads nothing
// itself: it tells its delegate which tile was tapped, takes the picker's result, and tells the
// delegate when the teacher confirms or drags it away.
class ZVAddReSourceViewController : public ui::ViewController,
                                    private ui::CollectionViewDataSource,
                                    private ui::CollectionViewDelegate,
                                    public ui::PhotoPickerControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 9;
    static constexpr int kUploadTag = 23;
    static constexpr double kGridLeft = 60;
    static constexpr int kTileCount = 3;

    ZVAddReSourceViewController();
    ~ZVAddReSourceViewController() override;

    ZVAddReSourceViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVAddReSourceViewControllerDelegate* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;

    // The three add tiles' image names, then nothing: the photos are photos().
    const QStringList& tileImages() const { return m_tileImages; }
    const QList<std::shared_ptr<ZVFileModel>>& photos() const { return m_photos; }
    // Entries of the grid: the three tiles and the photos.
    int dataSourceCount() const { return kTileCount + int(m_photos.size()); }
    std::shared_ptr<ZVFileModel> audioModel() const { return m_audioModel; }
    void setAudioModel(std::shared_ptr<ZVFileModel> model) { m_audioModel = std::move(model); }
    std::shared_ptr<ZVFileModel> videoModel() const { return m_videoModel; }
    void setVideoModel(std::shared_ptr<ZVFileModel> model) { m_videoModel = std::move(model); }
    int count() const { return m_count; }

    void reloadData();
    void clearData();
    // Takes these files out (those that reached the cloud disk) and keeps the rest.
    void removeFiles(const QList<std::shared_ptr<ZVFileModel>>& files);

    ui::CollectionView* baseView();
    ui::View* topView();
    ui::Button* uploadButton();
    ZVResourceFileCollectionViewCell* cellForItem(int item);

    void didFinishPickingPhotos(ui::PhotoPickerController*, const QList<std::shared_ptr<platform::PhotoAsset>>& assets) override;

    void comfirmUpload();
    void removeFile(int tag);
    void moveCollectionView(ui::PanGestureRecognizer* pan);
    void dismissSelf();

private:
    int numberOfItemsInSection(ui::CollectionView*, int) override { return dataSourceCount(); }
    ui::CollectionViewCell* cellForItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView* collectionView, const ui::IndexPath& indexPath) override;
    void reloadButtonTitle();
    void addTile(int type);

    ZVAddReSourceViewControllerDelegate* m_delegate = nullptr;
    QStringList m_tileImages;
    QList<std::shared_ptr<ZVFileModel>> m_photos;
    std::shared_ptr<ZVFileModel> m_audioModel;
    std::shared_ptr<ZVFileModel> m_videoModel;
    int m_count = 0;
    QPointer<ui::CollectionView> m_baseView;
    QPointer<ui::View> m_topView;
};
