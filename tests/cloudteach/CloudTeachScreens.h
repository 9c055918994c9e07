#pragma once
// What the cloud-teaching screen tests share: the demo teacher signed in against the
// in-process local server, a screen inside the shell's navigation container, and waiting for
// the answers it asked for.
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TestSupport.h"
#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudTeachScreens.h"
#include "ZVCloudWorkScreens.h"
#include "ZVNavigationController.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>

namespace cloudteachtest {

// How far the symbol of an add tile (its grey strokes: +, microphone, camera) keeps from the
// tile's edges, as a part of its side (0: it touches them; 0.5: there is none), in a picture of
// the window. The tile's outer band, where its dashed frame runs, is not looked at.
inline double symbolMargin(const QImage& shot, const ui::Rect& tile)
{
    const double scale = shot.devicePixelRatio();
    const int x0 = int(std::round(tile.x() * scale)), y0 = int(std::round(tile.y() * scale));
    const int side = int(std::round(tile.width() * scale));
    const int band = int(std::ceil(side * 0.06));
    int left = side, top = side, right = -1, bottom = -1;
    for (int y = band; y < side - band; ++y)
        for (int x = band; x < side - band; ++x) {
            const QColor c = shot.pixelColor(x0 + x, y0 + y);
            const int hi = std::max({c.red(), c.green(), c.blue()}), lo = std::min({c.red(), c.green(), c.blue()});
            if (hi > 225 || hi - lo > 10)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0)
        return 0.5;
    return std::min({left, top, side - 1 - right, side - 1 - bottom}) / double(side);
}

// A photo library folder with this many small pictures of different colours, for the pickers.
inline QTemporaryDir* makePhotoLibrary(int count)
{
    auto* library = new QTemporaryDir;
    zvtest::fillPhotoLibrary(library->path(), count, false);
    return library;
}

class CloudTeachTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        registerCloudTeachScreens();
    }
    // The teacher signed in, the screen as the root of a navigation container.
    void openScreen(ui::ViewController* vc, ui::Size size = {375, 667})
    {
        h = std::make_unique<zvtest::ScreenHarness>(size);
        if (!m_signedIn) {
            ASSERT_TRUE(signIn(QStringLiteral("teacher")));
            m_signedIn = true;
        }
        nav = new ZVNavigationController(vc);
        h->open(nav);
    }
    // Runs the loop until the condition holds (answers from the server), then lets the screen settle.
    void waitFor(const std::function<bool()>& done)
    {
        ASSERT_TRUE(zvtest::waitUntil(done));
        h->settle();
    }
    // The busy message of a request is gone and no reply is still on its way: its answer has been
    // handled, not merely not yet shown for.
    void waitForAnswer()
    {
        waitFor([&] { return pendingReplies().isEmpty() && !h->hudTexts().contains(QStringLiteral("加载中...")); });
    }

    void signInTeacher()
    {
        ASSERT_TRUE(signIn(QStringLiteral("teacher")));
        m_signedIn = true;
    }

    // The demo student signed in and the home's "云作业" list in the student's window, once it
    // shows at least `count` homework; null when the home shows another screen.
    ZVCloudHomeworkViewController* openStudentsList(zvtest::ScreenHarness& student, int count = 1)
    {
        registerCloudWorkScreens();
        EXPECT_TRUE(signIn(QStringLiteral("student")));
        m_signedIn = false;
        auto* list = qobject_cast<ZVCloudHomeworkViewController*>(shelltest::shownScreen(shelltest::openHome(student)));
        if (list) {
            EXPECT_TRUE(zvtest::waitUntil([&] { return list->listOfTab(0).size() >= count; }));
            student.settle();
        }
        return list;
    }

    std::unique_ptr<zvtest::ScreenHarness> h;
    ZVNavigationController* nav = nullptr;

private:
    bool m_signedIn = false;
};

} // namespace cloudteachtest
