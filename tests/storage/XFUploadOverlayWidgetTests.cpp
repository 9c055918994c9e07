#include "TestSupport.h"
#include "XFUploadOverlayWidget.h"
#include "XFUploadRequestView.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QImage>
#include <QWidget>

TEST(XFUploadOverlayWidget, DrawsTheDarkBoxInTheMiddleAndFollowsTheOverlay)
{
    QWidget screen;
    screen.resize(375, 667);
    screen.setStyleSheet(QStringLiteral("background: white"));
    auto* uploader = new XFUploadRequestView(QRectF(0, 0, 375, 667));
    uploader->setFileArray({std::make_shared<XFFileEntity>(), std::make_shared<XFFileEntity>()});
    auto* overlay = new XFUploadOverlayWidget(uploader->progressView(), &screen);
    screen.show();
    uploader->progressView()->setProgress(0.42);
    zvtest::processEvents();
    const QImage shot = screen.grab().toImage();
    if (!qEnvironmentVariableIsEmpty("ZARVO_SHOTS"))
        shot.save(qEnvironmentVariable("ZARVO_SHOTS") + QStringLiteral("/upload-overlay.png"));
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 375, 667));
    EXPECT_LT(qGray(shot.pixel(130, 290)), 80);    // inside the box, clear of the text
    EXPECT_GT(qGray(shot.pixel(20, 20)), 200);     // the screen shows through around it
    EXPECT_EQ(uploader->progressView()->progressText(), QStringLiteral("42%"));
    EXPECT_EQ(uploader->progressView()->countText(), QStringLiteral("1/2"));

    // A button of the screen beneath cannot be clicked through the cover.
    auto* button = new QPushButton(QStringLiteral("提交"), &screen);
    button->setGeometry(10, 600, 100, 40);
    button->show();
    overlay->raise();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(60, 620));
    EXPECT_EQ(clicks, 0);
    uploader->progressView()->setHidden(true);  // the upload ended: the screen is live again
    QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(60, 620));
    EXPECT_EQ(clicks, 1);

    QPointer<XFUploadOverlayWidget> watched(overlay);
    delete uploader;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}
