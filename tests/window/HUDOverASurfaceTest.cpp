// The platform alone, in a real window: a notice over a picture that is a surface of its own
// (as a playing video's is) shows only in its box and whole, in every frame as it comes, stays
// and goes, and leaves the window as it was.
#include "RealWindow.h"

#include "HUDView.h"
#include "ScreenHarness.h"
#include "View.h"

#include <QPainter>
#include <QRasterWindow>

namespace {

using windowtest::OwnWindow;

// Stripes of colours that are neither white nor red: the notice's text and icon are.
class Picture : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor stripes[] = {QColor(40, 120, 200), QColor(60, 180, 90), QColor(200, 160, 40)};
        for (int x = 0; x < width(); x += 20)
            p.fillRect(x, 0, 20, height(), stripes[(x / 20) % 3]);
    }
};

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

class HUDOverASurface : public OwnWindow {
protected:
    void SetUp() override
    {
        OwnWindow::SetUp();
        auto* root = new ui::ViewController();
        openOwnWindow({320, 480}, root);
        root->view()->setBackgroundColor(QColor(250, 120, 40));
        auto* holder = new ui::View(ui::Rect{0, 64, 320, 360});
        root->view()->addSubview(holder);
        picture = new Picture;
        QWidget* container = QWidget::createWindowContainer(picture, holder);
        container->setGeometry(0, 0, 320, 360);
        container->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picture, 5000));
        settle();
    }
    Picture* picture = nullptr;
};

TEST_F(HUDOverASurface, ANoticeShowsOnlyInItsBoxAndWholeAsItComesAndGoes)
{
    const QImage before = shown();
    // As the app's toasts are made: on the window, an icon over the text, passing taps through.
    ui::HUDView* hud = ui::HUDView::showHUDAddedTo(h->window(), true);
    hud->setLabelText(QStringLiteral("没有可用的声音设备，无法播放声音"));
    auto* icon = new ui::View(ui::Rect{0, 0, 37, 37});
    icon->setBackgroundColor(QColor(230, 0, 0));
    hud->setCustomView(icon);
    hud->setMode(ui::HUDView::Mode::CustomView);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setUserInteractionEnabled(false);
    hud->hide(true, 1.0);
    QPointer<ui::HUDView> alive(hud);
    int shownFrames = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(QStringLiteral("frame %1").arg(frame).toStdString());
        settle();
        const QImage now = onScreen();
        const QRect box = alive && !alive->mask().isEmpty() ? alive->mask().boundingRect().translated(alive->mapTo(h->window(), QPoint()))
                                                            : QRect();
        int outside = 0, inside = 0, text = 0, mark = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const QRgb p = now.pixel(x, y);
                if (box.adjusted(-1, -1, 1, 1).contains(x, y)) {
                    inside += !near(p, before.pixel(x, y));
                    text += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
                    mark += qRed(p) > 200 && qGreen(p) < 40 && qBlue(p) < 40;
                } else {
                    outside += !near(p, before.pixel(x, y));
                }
            }
        EXPECT_EQ(outside, 0) << "pixels changed outside the notice's box";
        if (inside > 0) {
            ++shownFrames;
            EXPECT_GT(text, 50) << "the box without its text";
            EXPECT_GT(mark, 50) << "the box without its icon";
        }
        if (outside > 0 || (inside > 0 && (text <= 50 || mark <= 50))) {
            const QString dir = zvtest::ScreenHarness::screenshotDir() + QStringLiteral("/window");
            QDir().mkpath(dir);
            now.save(dir + QStringLiteral("/HUDOverASurface-frame-%1.png").arg(frame, 2, 10, QLatin1Char('0')));
        }
        zvtest::advance(0.05);
    }
    EXPECT_FALSE(alive) << "the notice is gone";
    EXPECT_GE(shownFrames, 15);
    const QImage after = shown();
    int left = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            left += !near(after.pixel(x, y), before.pixel(x, y));
    EXPECT_EQ(left, 0) << "pixels left behind";
    expectFresh(QStringLiteral("after the notice"));
}

} // namespace
