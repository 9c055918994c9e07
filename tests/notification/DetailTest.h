#pragma once
// A detail screen of a received notification (or another screen of the folder) pushed over a
// root screen on a real navigation stack, made by its class name as the drawer and the centre
// make it, over the in-process local server.
#include "AlertController.h"
#include "CentreTest.h"
#include "NotificationCenter.h"
#include "Screen.h"

#include <QObject>

namespace notificationtest {

class DetailTest : public CentreTest {
protected:
    void SetUp() override
    {
        CentreTest::SetUp();
        platform::NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("begainReceivePost"),
                                                                  [this](const platform::Notification&) { ++receivePosts; });
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(&observer);
        CentreTest::TearDown();
    }

    // The screen registered under that class with those ids, pushed (animated) on a stack whose
    // root is a plain screen; waits for `path` to be answered when one is given.
    template <class Screen>
    Screen* push(const QString& className, const ZVScreenArgs& args, const char* path = nullptr)
    {
        const int before = path ? server().requestCount(path) : 0;
        auto* screen = dynamic_cast<Screen*>(ZVScreenRegistry::create(className, args));
        EXPECT_NE(screen, nullptr) << className.toStdString();
        if (!screen)
            return nullptr;
        root = new ui::ViewController();
        nav = new ZVNavigationController(root);
        h.open(nav);
        nav->pushViewController(screen, true);
        h.advance(0.5);
        if (path)
            answered(path, before + 1);
        return screen;
    }
    static ZVScreenArgs ids(const QString& notificationId, const QString& contentType, const QString& inboxId)
    {
        ZVScreenArgs args;
        args.notificationId = notificationId;
        args.contentType = contentType;
        args.inboxId = inboxId;
        return args;
    }
    // Confirms the delete sheet as the user does, and waits for the delete's answer.
    void confirmDelete()
    {
        const int before = server().requestCount("notify/DeleteReceiveNotification");
        ASSERT_NE(h.visibleAlert(), nullptr);
        ASSERT_TRUE(h.tapAlertAction(QStringLiteral("删除")));
        answered("notify/DeleteReceiveNotification", before + 1);
    }
    QJsonObject lastKeys(const char* path) { return server().lastRequest(path).keys; }
    double screenWidth() const { return ui::Screen::mainScreen().size().width; }

    QObject observer;
    int receivePosts = 0;
};

} // namespace notificationtest
