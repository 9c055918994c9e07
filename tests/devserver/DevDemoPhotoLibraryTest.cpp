// A fresh machine's demo run: scripts/run hands the app the demo photo folder the build makes
// (ZARVO_PHOTOS, unless the user set it), so the photo picker has pictures and a video to pick.
#include "CollectionView.h"
#include "DevDemoMedia.h"
#include "ImageView.h"
#include "Label.h"
#include "PhotoLibrary.h"
#include "PhotoPickerCell.h"
#include "PhotoPickerController.h"
#include "PhotoPickerGridController.h"
#include "ScreenHarness.h"
#include "TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

namespace demophotolibrarytest {

using platform::PhotoAsset;
using platform::PhotoLibrary;

// ZARVO_PHOTOS as scripts/run sets it, for one test.
class DemoPhotos : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_before = qgetenv(PhotoLibrary::kFolderSetting);
        PhotoLibrary::setFolderForTesting({});
        qputenv(PhotoLibrary::kFolderSetting, dev::defaultPhotoDir().toUtf8());
    }
    void TearDown() override
    {
        if (m_before.isNull())
            qunsetenv(PhotoLibrary::kFolderSetting);
        else
            qputenv(PhotoLibrary::kFolderSetting, m_before);
    }

private:
    QByteArray m_before;
};

// Whether a picture has something on it: not one flat colour.
bool hasDetail(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += qMax(1, image.height() / 16))
        for (int x = 0; x < image.width(); x += qMax(1, image.width() / 16))
            colours.insert(image.pixel(x, y));
    return colours.size() > 8;
}

TEST_F(DemoPhotos, ThePickerShowsTheDemoPicturesAndItsVideo)
{
    ASSERT_EQ(PhotoLibrary::folder(), dev::defaultPhotoDir());
    const auto photos = PhotoLibrary::assets(PhotoLibrary::PhotosOnly);
    const auto videos = PhotoLibrary::assets(PhotoLibrary::VideosOnly);
    EXPECT_GE(photos.size(), 3);
    ASSERT_EQ(videos.size(), 1);
    for (const auto& photo : photos) {
        SCOPED_TRACE(photo->fileName().toStdString());
        const QImage full = photo->fullResolutionImage();
        EXPECT_GE(full.width(), 320);
        EXPECT_TRUE(hasDetail(full));
    }
    EXPECT_GE(videos.first()->duration, 2.0);
    EXPECT_TRUE(hasDetail(videos.first()->stillImage));

    // The pickers a hand-in opens: pictures, and the video.
    const struct {
        ui::PhotoPickerController::Mode mode;
        qsizetype tiles;
        int timed;
        const char* screenshot;
    } pickers[] = {{ui::PhotoPickerController::Mode::Photos, photos.size(), 0, "devserver_demo_photos"},
                   {ui::PhotoPickerController::Mode::Videos, 1, 1, "devserver_demo_video"}};
    for (const auto& c : pickers) {
        SCOPED_TRACE(c.screenshot);
        zvtest::ScreenHarness h;
        auto* picker = new ui::PhotoPickerController(9, nullptr, c.mode);
        h.open(picker);
        h.advance(0.5);
        auto* grid = picker->gridController()->collectionView();
        ASSERT_EQ(grid->numberOfItemsInSection(0), c.tiles);
        int timed = 0;
        for (int i = 0; i < c.tiles; ++i) {
            auto* cell = static_cast<ui::PhotoPickerCell*>(grid->cellForItemAtIndexPath(ui::IndexPath::forItem(i, 0)));
            ASSERT_NE(cell, nullptr) << i;
            EXPECT_TRUE(hasDetail(cell->thumbnailView()->image().qimage())) << i;
            timed += !cell->durationLabel()->isHidden();
        }
        EXPECT_EQ(timed, c.timed);
        h.screenshot(QString::fromLatin1(c.screenshot));
    }
}

} // namespace demophotolibrarytest
