#pragma once
// The hand-in screens on a navigation stack over the in-process local server, signed in as the
// demo student, with uploads in blocks of a few kilobytes on both sides and a small photo
// library.
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "View.h"
#include "WaveFileWriter.h"
#include "XFUploadRequestView.h"
#include "ZVCloudWorkScreens.h"
#include "ZVNavigationController.h"
#include "ZVWorkDetailViewController.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace handintest {

constexpr qint64 kHandInBlock = 4096;

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The part of the view its ancestors leave on screen, in window coordinates: a view is cut to
// its superview's rectangle.
inline ui::Rect shownPart(const ui::View* view)
{
    ui::Rect r = view->frameInWindow();
    for (const ui::View* up = view->superview(); up; up = up->superview()) {
        const ui::Rect a = up->frameInWindow();
        const double x = std::max(r.minX(), a.minX()), y = std::max(r.minY(), a.minY());
        r = {x, y, std::max(0.0, std::min(r.maxX(), a.maxX()) - x), std::max(0.0, std::min(r.maxY(), a.maxY()) - y)};
    }
    return r;
}

// A tone of that many seconds as a WAV file of that format.
inline bool writeTone(const QString& path, const platform::AudioFormat& format, double seconds)
{
    const int frames = int(format.sampleRate * seconds);
    QByteArray pcm(qsizetype(frames) * format.bytesPerFrame(), '\0');
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < format.channels; ++c)
            s[i * format.channels + c] = qint16(9000 * std::sin(2 * M_PI * 440 * i / double(format.sampleRate)));
    platform::WaveFileWriter writer;
    if (!writer.open(path, format))
        return false;
    writer.append(pcm);
    writer.close();
    return true;
}

class HandInTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        registerCloudWorkScreens();
        XFUploadRequestView::setBlockSizeForTesting(kHandInBlock);
        server().withState([](dev::DevState& s) { s.uploadBlockSize = kHandInBlock; });
        ASSERT_TRUE(signIn(QStringLiteral("student")));
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        root = new ui::ViewController();
        nav = new ZVNavigationController(root);
        h->open(nav);
    }
    void TearDown() override
    {
        h.reset();
        XFUploadRequestView::setBlockSizeForTesting(XFUploadRequestView::kBlockSize);
        zvtest::ServerTest::TearDown();
    }
    // Pushes the screen as the homework detail does and lets it appear.
    template <class Screen>
    Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        h->advance(0.5);
        return screen;
    }
    // The homework's detail as the list opens it, loaded.
    ZVWorkDetailViewController* pushDetail(const QString& workId, const QString& workType)
    {
        auto* detail = new ZVWorkDetailViewController();
        detail->setParam({{"workId", workId}, {"workType", workType}, {"pubUserId", "10001"}, {"studentId", "20001"}});
        push(detail);
        EXPECT_TRUE(zvtest::waitUntil([&] { return detail->hasData(); }));
        h->settle();
        return detail;
    }
    // The hand-in sent from the screen on top, its answer held (refused with an HTTP error when
    // `fail`) until the student has gone back and the screen is no more; then the answer comes.
    void handInAfterLeaving(ui::ViewController* screen, const std::function<void()>& send, bool fail)
    {
        const QString path = QStringLiteral("cloudWork/CommitCloudWork");
        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(path);
        if (fail)
            server().queueFault(path, dev::Fault::Http500);
        const int before = handIns();
        send();
        ASSERT_TRUE(answerOnceGone(network, path, before, screen, [&] { EXPECT_TRUE(h->tapBack(nav)); }));
        h->settle();
    }
    // What the last hand-in carried (decrypted keys).
    QJsonObject handedIn() { return server().lastRequest(QStringLiteral("cloudWork/CommitCloudWork")).keys; }
    int handIns() { return server().requestCount(QStringLiteral("cloudWork/CommitCloudWork")); }

    std::unique_ptr<zvtest::ScreenHarness> h;
    ui::ViewController* root = nullptr;
    ZVNavigationController* nav = nullptr;
};

} // namespace handintest
