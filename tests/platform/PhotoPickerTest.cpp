/*
 * Exercises the photo picking screens against a temporary folder that serves as the photo library.
 * The fixture builds that folder once per suite and points PhotoLibrary at it before each test,
 * then unpoints it afterwards. Each test does one of three things: it reads assets from the
 * library directly, it presents a PhotoPickerController from a Host that records delegate calls,
 * or it sets callbacks on a picker, camera or browser. The screens are driven through a
 * ScreenHarness with taps, drags and timed advances. Selections are checked through each grid
 * cell's order label and through the list handed back after dismissal.
 */
#include "AlertController.h"
#include "Button.h"
#include "CollectionView.h"
#include "ImagePickerController.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "PhotoBrowser.h"
#include "PhotoBrowserPage.h"
#include "PhotoLibrary.h"
#include "PhotoPickerCell.h"
#include "PhotoPickerController.h"
#include "PhotoPickerGridController.h"
#include "ScreenHarness.h"
#include "ScrollView.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::PhotoAsset;
using platform::PhotoLibrary;
using ui::PhotoPickerController;

namespace photopickertest {

// A library of four small pictures (the last one not square), a clip and a file that is neither.
class Library : public ::testing::Test {
protected:
    // Made once for the suite: the clip costs a run of ffmpeg.
    static void SetUpTestSuite()
    {
        // Held as a raw pointer and deleted in TearDownTestSuite; because it is static, every test
        // in the suite shares the same files.
        library = new QTemporaryDir;
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        const char* names[] = {"a.png", "b.jpg", "c.png", "d.png"};
        for (int i = 0; i < 4; ++i) {
            // Index 3 (d.png) is 60 × 40, the only picture that is not square; the other three are
            // 40 × 40, so tests can tell fitting and cropping apart by size.
            QImage image(i == 3 ? 60 : 40, 40, QImage::Format_RGB32);
            image.fill(colours[i]);
            image.save(library->filePath(QString::fromLatin1(names[i])));
        }
        // A text file that no filter should return; it would show up in the name-ordered lists
        // below if the library took it.
        QFile note(library->filePath(QStringLiteral("notes.txt")));
        if (note.open(QIODevice::WriteOnly))
            note.write("not a picture");
        // A 1.5-second clip; the tests expect a duration near 1.5, a still image of 64 × 48 and a
        // length label of 0:02.
        zvtest::writeClip(library->filePath(QStringLiteral("e.mp4")), 1.5, false);
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }
    void SetUp() override
    {
        // Stops each test at once if the clip was not written during suite setup, instead of
        // letting the video checks fail further on.
        ASSERT_TRUE(QFile::exists(library->filePath(QStringLiteral("e.mp4"))));
        // Points the library at the temporary folder for this test only; TearDown clears it again
        // with an empty QString.
        PhotoLibrary::setFolderForTesting(library->path());
    }
    void TearDown() override { PhotoLibrary::setFolderForTesting({}); }
    static QString filePath(const char* name) { return library->filePath(QString::fromLatin1(name)); }

    // Maps assets to their file names, keeping their order, so results can be compared with
    // expected name lists.
    QStringList names(const QList<std::shared_ptr<PhotoAsset>>& assets) const
    {
        QStringList list;
        for (const auto& a : assets)
            list << a->fileName();
        return list;
    }
    static inline QTemporaryDir* library = nullptr;
};

// A screen that presents the picker, as the app's screens do, and keeps what it reports.
class Host : public ui::ViewController, public ui::PhotoPickerControllerDelegate {
public:
    // Counts each finish and keeps the last reported list, in the order the picker hands it over.
    void didFinishPickingPhotos(PhotoPickerController*, const QList<std::shared_ptr<PhotoAsset>>& assets) override
    {
        ++finishes;
        picked = assets;
    }
    void didCancelPicking(PhotoPickerController*) override { ++cancels; }
    int finishes = 0;
    int cancels = 0;
    QList<std::shared_ptr<PhotoAsset>> picked;
};

// Fetches the grid cell for an item in section 0 and casts it to a PhotoPickerCell. The camera
// test passes an ImagePickerController here, so that type converts to a PhotoPickerController.
ui::PhotoPickerCell* tile(PhotoPickerController* picker, int index)
{
    return static_cast<ui::PhotoPickerCell*>(picker->gridController()->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0)));
}

} // namespace photopickertest

using photopickertest::Host;
using photopickertest::Library;
using photopickertest::tile;

TEST_F(Library, TheFolderGivesPicturesAndVideosInNameOrder)
{
    struct Case {
        PhotoLibrary::Filter filter;
        QStringList names;
    };
    // Each filter is checked against a full ordered list: the text file never appears, and the
    // clip sorts last by name.
    const Case cases[] = {
        {PhotoLibrary::All, {"a.png", "b.jpg", "c.png", "d.png", "e.mp4"}},
        {PhotoLibrary::PhotosOnly, {"a.png", "b.jpg", "c.png", "d.png"}},
        {PhotoLibrary::VideosOnly, {"e.mp4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(PhotoLibrary::assets(c.filter)), c.names);

    const auto all = PhotoLibrary::assets();
    // Index 3 is d.png, the 60 × 40 picture: its full image keeps its shape while its thumbnail is
    // square.
    const auto& wide = all.at(3);
    EXPECT_EQ(wide->kind, PhotoAsset::Photo);
    EXPECT_EQ(wide->fullResolutionImage().size(), QSize(60, 40));
    EXPECT_EQ(wide->thumbnail().size(), QSize(PhotoAsset::kThumbnailSide, PhotoAsset::kThumbnailSide));
    // The clip's still image and duration come from the file itself, and its thumbnail is square
    // like those of the pictures.
    const auto& video = all.at(4);
    EXPECT_EQ(video->kind, PhotoAsset::Video);
    EXPECT_NEAR(video->duration, 1.5, 0.05);
    EXPECT_EQ(video->stillImage.size(), QSize(64, 48));
    EXPECT_EQ(video->thumbnail().size(), QSize(PhotoAsset::kThumbnailSide, PhotoAsset::kThumbnailSide));
}

TEST_F(Library, ThePickerRefusesAPickBeyondItsMaximumAndReportsThePickOrder)
{
    zvtest::ScreenHarness h;
    auto* host = new Host;
    h.open(host);
    // A maximum of two picks, with the host as delegate.
    auto* picker = new PhotoPickerController(2, host);
    host->presentViewController(picker, true);
    h.advance(0.5);
    EXPECT_TRUE(h.hasText(QStringLiteral("相机胶卷")));
    // Done stays disabled until something is picked.
    EXPECT_FALSE(picker->gridController()->doneButton()->isEnabled());

    // Tiles 2 and then 0 are picked, so the order labels follow tap order, not grid order.
    ASSERT_TRUE(h.tap(tile(picker, 2)));
    ASSERT_TRUE(h.tap(tile(picker, 0)));
    h.settle();
    EXPECT_EQ(tile(picker, 2)->orderLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(tile(picker, 0)->orderLabel()->text(), QStringLiteral("2"));
    EXPECT_TRUE(h.hasText(QStringLiteral("完成(2)")));

    // A third pick goes over the maximum of two: an alert is raised, and once it is dismissed tile
    // 1 stays unpicked.
    ASSERT_TRUE(h.tap(tile(picker, 1)));
    h.advance(0.5);
    ASSERT_TRUE(h.visibleAlert());
    EXPECT_EQ(h.visibleAlert()->message(), QStringLiteral("你最多只能选择2张照片"));
    h.screenshot(QStringLiteral("platform_photo_picker_limit"));
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("我知道了")));
    h.advance(0.5);
    EXPECT_EQ(tile(picker, 1)->orderLabel()->text(), QString());

    ASSERT_TRUE(h.tap(picker->gridController()->doneButton()));
    // Tapping done dismisses the picker first; the delegate is called only after the dismissal has
    // run, half a second later.
    EXPECT_EQ(host->finishes, 0);  // the report follows the dismissal
    h.advance(0.5);
    EXPECT_EQ(host->finishes, 1);
    // The result is reported in pick order: c.png (tile 2) before a.png (tile 0).
    EXPECT_EQ(names(host->picked), (QStringList{"c.png", "a.png"}));
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(Library, UnpickingRenumbersTheRest)
{
    zvtest::ScreenHarness h;
    // There is no delegate here, so the didFinishPicking callback receives the result instead.
    auto* picker = new PhotoPickerController(3);
    QList<std::shared_ptr<PhotoAsset>> picked;
    picker->didFinishPicking = [&](const auto& assets) { picked = assets; };
    h.open(picker);
    // Tiles 0, 1 and 3 are picked as 1, 2 and 3. Tile 0 is then unpicked, so tiles 1 and 3 move up
    // to 1 and 2.
    for (int i : {0, 1, 3})
        ASSERT_TRUE(h.tap(tile(picker, i)));
    ASSERT_TRUE(h.tap(tile(picker, 0)));
    h.settle();
    EXPECT_EQ(tile(picker, 0)->orderLabel()->text(), QString());
    EXPECT_EQ(tile(picker, 1)->orderLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(tile(picker, 3)->orderLabel()->text(), QStringLiteral("2"));
    h.screenshot(QStringLiteral("platform_photo_picker"));
    // done() is called directly instead of tapping the button; the result still arrives only after
    // the dismissal.
    picker->done();
    h.advance(0.5);
    EXPECT_EQ(names(picked), (QStringList{"b.jpg", "d.png"}));
}

TEST_F(Library, AVideoPickerShowsLengthsAndAMaximumOfNoneAllowsNone)
{
    zvtest::ScreenHarness h;
    auto* host = new Host;
    h.open(host);
    // A maximum of zero in video mode: the clip is the only asset listed, and any pick is refused.
    auto* picker = new PhotoPickerController(0, host, PhotoPickerController::Mode::Videos);
    host->presentViewController(picker, false);
    h.settle();
    ASSERT_EQ(picker->assets().size(), 1);
    EXPECT_FALSE(tile(picker, 0)->durationLabel()->isHidden());
    // 1.5 seconds is shown as 0:02; the text is trimmed so that only the digits are compared.
    EXPECT_EQ(tile(picker, 0)->durationLabel()->text().trimmed(), QStringLiteral("0:02"));
    ASSERT_TRUE(h.tap(tile(picker, 0)));
    h.advance(0.5);
    ASSERT_TRUE(h.visibleAlert());
    EXPECT_EQ(h.visibleAlert()->message(), QStringLiteral("你最多只能选择0个视频"));
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("我知道了")));
    h.advance(0.5);
    // The right bar item ends picking as a cancel, so only cancels is counted.
    ASSERT_TRUE(h.tapBarItem(picker->gridController()->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(host->cancels, 1);
    EXPECT_EQ(host->finishes, 0);
}

TEST_F(Library, TheCameraTakesAPictureByPickingOneAndCropsItWhenEditing)
{
    struct Case {
        bool editing;
        QSize size;
    };
    // Without editing, the picture comes back whole at 60 × 40; with editing, it is cropped square
    // to 40 × 40.
    for (const Case& c : {Case{false, {60, 40}}, Case{true, {40, 40}}}) {
        zvtest::ScreenHarness h;
        auto* host = new Host;
        h.open(host);
        auto* camera = new ui::ImagePickerController(ui::ImagePickerController::SourceType::Camera);
        camera->setAllowsEditing(c.editing);
        QImage got;
        camera->didFinishPickingImage = [&](const QImage& image) { got = image; };
        host->presentViewController(camera, false);
        h.settle();
        EXPECT_TRUE(h.hasText(QStringLiteral("拍照")));
        // Picking tile 3 (d.png, yellow, 60 × 40) is what takes the picture here, and the camera
        // dismisses itself afterwards.
        ASSERT_TRUE(h.tap(tile(camera, 3)));
        h.advance(0.5);
        EXPECT_EQ(got.size(), c.size);
        EXPECT_EQ(got.pixelColor(0, 0), QColor(Qt::yellow));
        EXPECT_FALSE(host->presentedViewController());
    }
}

TEST_F(Library, TheBrowserPagesZoomsOnADoubleTapAndClosesOnATap)
{
    zvtest::ScreenHarness h;
    auto* host = new Host;
    h.open(host);
    QList<ui::PhotoBrowserPhoto> photos;
    for (const char* name : {"a.png", "d.png", "c.png"})
        photos.append({filePath(name), {}, {}});
    // The browser opens on index 1 (d.png), so the paging view starts one 320-point page across.
    auto* browser = new ui::PhotoBrowser(photos, 1);
    host->presentViewController(browser, true);
    h.advance(0.5);
    EXPECT_TRUE(h.hasText(QStringLiteral("2/3")));
    EXPECT_EQ(browser->pagingView()->contentOffset().x, 320);
    // The wide picture fits the page's width.
    EXPECT_EQ(browser->pageAtIndex(1)->imageView()->frame().width(), 320);
    h.screenshot(QStringLiteral("platform_photo_browser"));

    // A leftward drag of 260 points pages forward to index 2.
    h.drag({300, 300}, {40, 300});
    h.advance(1);
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_TRUE(h.hasText(QStringLiteral("3/3")));

    auto* page = browser->pageAtIndex(2);
    // Two taps 0.1 seconds apart count as a double tap and zoom the page to its maximum; the
    // second pair of taps brings it back to 1.
    ASSERT_TRUE(h.tap(page));
    h.advance(0.1);
    ASSERT_TRUE(h.tap(page));
    h.advance(0.5);
    EXPECT_EQ(page->zoomScale(), ui::PhotoBrowserPage::kMaxZoom);
    EXPECT_EQ(page->imageView()->frame().width(), 320 * ui::PhotoBrowserPage::kMaxZoom);
    EXPECT_TRUE(host->presentedViewController());  // a double tap does not close
    ASSERT_TRUE(h.tap(page));
    h.advance(0.1);
    ASSERT_TRUE(h.tap(page));
    h.advance(0.5);
    EXPECT_EQ(page->zoomScale(), 1);

    // A single tap closes the browser, but only after a delay: it is still presented at 0.2
    // seconds and gone by 0.7.
    ASSERT_TRUE(h.tap(page));
    h.advance(0.2);
    EXPECT_TRUE(host->presentedViewController());
    h.advance(0.5);
    EXPECT_FALSE(host->presentedViewController());
}
