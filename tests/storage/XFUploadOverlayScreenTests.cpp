// The upload overlays as the user sees them: over the front-most window, counting files and
// the percentage, and keeping the screen beneath from taking taps while they are shown.
#include "UploadTestHelpers.h"
#include "XFUploadRequestView.h"
#include "ZVSampleUploadProgressView.h"

#include "Button.h"
#include "Dispatch.h"
#include "ScreenHarness.h"
#include "ViewController.h"
#include "Window.h"

#include <QImage>
#include <QPointer>
#include <atomic>

using namespace uploadtest;

namespace {

class XFUploadOverlayScreenTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        vc = new ui::ViewController();
        h.open(vc);
        vc->view()->setBackgroundColor(QColor(255, 255, 255));
        // A button right under the middle of the screen, where the overlay box sits.
        button = new ui::Button(ui::Rect(110, 260, 100, 40));
        button->setTitle(QStringLiteral("提交"));
        button->setTitleColor(QColor(0, 0, 0));
        button->addTarget([this] { ++taps; });
        vc->view()->addSubview(button);
        h.settle();
    }

    std::shared_ptr<XFFileEntity> fileInMemory(int size, quint32 seed)
    {
        auto e = std::make_shared<XFFileEntity>();
        e->setFileData(randomBytes(size, seed));
        e->fileType = QStringLiteral("mp3");
        return e;
    }

    // The dark box: its colour at a point inside it clear of the text.
    static bool darkAt(const QImage& shot, ui::Point p) { return qGray(shot.pixel(int(p.x), int(p.y))) < 80; }

    zvtest::ScreenHarness h{{320, 568}};
    ui::ViewController* vc = nullptr;
    ui::Button* button = nullptr;
    int taps = 0;
};

} // namespace

TEST_F(XFUploadOverlayScreenTest, TheBlockUploaderCountsFilesOnScreenAndBlocksTapsBeneath)
{
    ASSERT_TRUE(h.tap(button));
    ASSERT_EQ(taps, 1) << "the button takes taps before the upload";

    QPointer<XFUploadRequestView> uploader = new XFUploadRequestView();
    uploader->showInFrontWindow();
    uploader->setFileArray({fileInMemory(4000, 1), fileInMemory(5000, 2), fileInMemory(6000, 3)});
    h.settle();
    EXPECT_EQ(uploader->frame(), h.window()->bounds());
    EXPECT_EQ(uploader->progressView()->frameInWindow(), ui::Rect(97.5, 235, 125, 98));
    EXPECT_TRUE(h.hasText(QStringLiteral("上传中...")));
    EXPECT_TRUE(h.hasText(QStringLiteral("1/3")));
    EXPECT_TRUE(h.hasText(QStringLiteral("0%")));
    const QImage first(h.screenshot(QStringLiteral("upload-overlay-1of3")));
    EXPECT_TRUE(darkAt(first, {100, 240}));
    EXPECT_FALSE(darkAt(first, {20, 500})) << "the screen shows through around the box";

    // What is on screen at the moment the second file starts.
    XFUploadProgressView* overlay = uploader->progressView();
    QStringList seen;
    QStringList textsAtSecond;
    QImage secondShot;
    QObject::connect(overlay, &XFUploadProgressView::changed, overlay, [&] {
        seen << overlay->countText() + u' ' + overlay->progressText();
        // Read and drawn right here: letting the loop turn would show later changes.
        if (secondShot.isNull() && overlay->countText() == QLatin1String("2/3") && overlay->progressText() == QLatin1String("0%")) {
            textsAtSecond = h.visibleTexts();
            secondShot = h.window()->grab().toImage();
            secondShot.save(zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/upload-overlay-2of3.png"));
        }
    });
    std::atomic<bool> done{false};
    platform::dispatch::global([&] {
        uploader->start();
        done = true;
    });
    ASSERT_TRUE(zvtest::waitUntil([&] { return done.load(); }, 60000));
    zvtest::processEvents();

    const qsizetype firstDone = seen.indexOf(QStringLiteral("1/3 100%"));
    ASSERT_GE(firstDone, 0) << seen.join(u',').toStdString();
    EXPECT_GT(seen.indexOf(QStringLiteral("2/3 0%")), firstDone) << seen.join(u',').toStdString();
    ASSERT_FALSE(secondShot.isNull());
    EXPECT_TRUE(textsAtSecond.contains(QStringLiteral("2/3"))) << textsAtSecond.join(u',').toStdString();
    EXPECT_TRUE(textsAtSecond.contains(QStringLiteral("0%"))) << textsAtSecond.join(u',').toStdString();
    EXPECT_FALSE(textsAtSecond.contains(QStringLiteral("1/3")));
    EXPECT_TRUE(darkAt(secondShot, {100, 240}));

    // Taps on the button under the box and under the clear cover reach nothing.
    EXPECT_TRUE(h.tap(button));
    EXPECT_TRUE(h.tapAt({button->frame().minX() + 3, button->frame().maxY() - 3}));
    EXPECT_EQ(taps, 1);

    // The caller takes the cover away when start returns: the screen is live again.
    uploader->removeFromSuperview();
    h.settle();
    EXPECT_TRUE(uploader.isNull()) << "nothing holds the uploader once it is off screen";
    EXPECT_FALSE(h.hasText(QStringLiteral("上传中...")));
    EXPECT_TRUE(h.tap(button));
    EXPECT_EQ(taps, 2);
}

TEST_F(XFUploadOverlayScreenTest, TheAvatarUploadCoversTheScreenUntilItEnds)
{
    QImage image(90, 60, QImage::Format_RGB32);
    image.fill(QColor(240, 120, 30));
    auto picture = std::make_shared<XFFileEntity>(XFFileEntity::initFileWithImage(image));

    QPointer<ZVSampleUploadProgressView> view = new ZVSampleUploadProgressView();
    view->showInFrontWindow();
    h.settle();
    EXPECT_TRUE(h.hasText(QStringLiteral("上传中...")));
    EXPECT_TRUE(h.hasText(QStringLiteral("0%")));
    EXPECT_TRUE(h.hasText(QStringLiteral("1/1")));
    EXPECT_TRUE(h.tap(button));
    EXPECT_EQ(taps, 0);

    QStringList keys;
    view->startWithModel(picture, [&](const QString& key) { keys << key; }, [](const ZVError&) {});

    ASSERT_TRUE(zvtest::waitUntil([&] { return view.isNull(); }, 30000));
    EXPECT_EQ(keys.size(), 1);
    h.settle();
    EXPECT_FALSE(h.hasText(QStringLiteral("上传中...")));
    EXPECT_TRUE(h.tap(button));
    EXPECT_EQ(taps, 1);
}
