// Marking notices read from the drawer with the answer lost on its way back (the school marked
// them), as each role that has the drawer and by each road that marks: the drawer reads its list
// again and shows what the school holds, at once or, the list not to be had either, by itself
// later (in view, or as it comes back into view), and a user who asked for the mark hears that a
// retry is safe while its fate is not known. Nothing is sent to the school twice.
#include "Button.h"
#include "NavigationItem.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "UnreliableNetwork.h"
#include "ZVContentViewController.h"
#include "ZVError.h"
#include "ZVNavigationController.h"
#include "ZVNotificationTableViewCell.h"
#include "ZVNotificationViewController.h"
#include "model/DevDatabase.h"
#include "model/DevNotificationStore.h"

#include <gtest/gtest.h>

namespace {

using Loss = zvtest::UnreliableNetwork::Loss;

const QString kMark = QStringLiteral("notify/MarkHaveReadMessage");
const QString kList = QStringLiteral("notify/GetReceiveNotification");

struct Role {
    const char* account;
    const char* userId;
    const char* sender;  // someone who sends that user a notice
};
const Role kRoles[] = {{"teacher", "10001", "10002"}, {"student", "20001", "10001"}, {"parent", "30001", "10001"}};

enum class Road {
    ReadButton,  // the newest row's "标为已读"
    RowOpened,   // the newest row tapped: its page opens, and the drawer marks it read
    AllRead,     // "全部标记已读"
};
struct Mark {
    const char* name;
    Road road;
    Loss loss;
};
const Mark kMarks[] = {
    {"标为已读, the connection cut after the head", Road::ReadButton, Loss::CutAfterHead},
    {"a row opened, a gateway's 500", Road::RowOpened, Loss::ServerError},
    {"全部标记已读, a gateway's JSON without a state", Road::AllRead, Loss::NoState},
};

class DrawerMarksAnsweredLater : public zvtest::ServerTest {
protected:
    // A notice of `sender` to `receiver`, sent that many hours ago: its inbox id.
    QString noticeTo(const Role& role, const QString& title, double hoursAgo)
    {
        QString inbox;
        server().withState([&](dev::DevState& s) {
            dev::DevNotification n;
            n.senderId = QLatin1String(role.sender);
            n.title = title;
            n.content = title;
            n.contentType = QStringLiteral("3");
            n.sendType = QStringLiteral("1");
            n.kind = QStringLiteral("3");
            n.ranges = {{QLatin1String(role.userId), QStringLiteral("400"), QStringLiteral("400")}};
            const QString id = dev::DevNotificationStore(s).send(n);
            const qint64 age = qint64(hoursAgo * 3600 * 1000);
            for (const char* table : {"notifications", "notification_receivers"})
                dev::Sql::run(s, QStringLiteral("UPDATE %1 SET sent_at = sent_at - ? WHERE notification_id = ?").arg(QLatin1String(table)),
                              {age, id.toLongLong()});
            inbox = dev::DevNotificationStore::inboxId(id, QLatin1String(role.userId));
        });
        return inbox;
    }
    void everythingRead(const Role& role)
    {
        server().withState([&](dev::DevState& s) {
            dev::Sql::run(s, QStringLiteral("UPDATE notification_receivers SET read_state = 1 WHERE user_id = ?"), {QLatin1String(role.userId)});
        });
    }
    bool readAtSchool(const QString& inbox)
    {
        bool read = false;
        server().withState([&](dev::DevState& s) {
            read = dev::Sql::scalar(s, QStringLiteral("SELECT read_state FROM notification_receivers WHERE inbox_id = ?"), {inbox}).toInt() == 1;
        });
        return read;
    }
    QStringList shown() const
    {
        QStringList ids;
        for (const auto& n : drawer->dataArray())
            ids << n->inBoxId;
        return ids;
    }
    // Waits until the list has been asked for again since `before` and every answer is handled.
    ::testing::AssertionResult listAnswered(int before)
    {
        if (!zvtest::waitUntil([&] { return answeredSince(kList, before) && pendingReplies().isEmpty(); }))
            return ::testing::AssertionFailure() << "the list was not asked for again";
        h.settle();
        return ::testing::AssertionSuccess();
    }
    void openDrawer()
    {
        const int before = server().requestCount(kList);
        ASSERT_TRUE(h.tapBarItem(screen->navigationItem()->rightBarButtonItem()));
        h.advance(ZVContentViewController::kSlideDuration);
        ASSERT_TRUE(listAnswered(before));
    }

    zvtest::ScreenHarness h{{320, 568}};
    ZVNavigationController* nav = nullptr;
    ZVContentViewController* screen = nullptr;
    ZVNotificationViewController* drawer = nullptr;
};

TEST_F(DrawerMarksAnsweredLater, TheDrawerShowsWhatTheSchoolHoldsAndAsksAgainUntilItCan)
{
    const QString retry = ZVError::unansweredCheckText();
    for (const Role& role : kRoles) {
        ASSERT_TRUE(signIn(QLatin1String(role.account)));
        for (const Mark& m : kMarks) {
            for (const bool checkLost : {false, true}) {
                SCOPED_TRACE(std::string(role.account) + ", " + m.name + (checkLost ? ", the list lost too" : ", the list answering"));
                everythingRead(role);
                const QString older = noticeTo(role, QStringLiteral("春游通知"), 2);
                const QString newer = noticeTo(role, QStringLiteral("家长会通知"), 1);
                const QStringList marked = m.road == Road::AllRead ? QStringList{newer, older} : QStringList{newer};

                zvtest::UnreliableNetwork network(server());
                screen = new ZVContentViewController();
                nav = new ZVNavigationController(screen);
                h.open(nav);
                drawer = screen->noVC();
                openDrawer();
                ASSERT_EQ(shown(), QStringList({newer, older}));

                const int marks = server().requestCount(kMark);
                const int lists = server().requestCount(kList);
                network.cutAnswer(kMark, 1, m.loss);
                // The list read at once, and the one read next, by the drawer itself.
                if (checkLost)
                    network.cutAnswer(kList, 2, Loss::CutAfterHead);
                switch (m.road) {
                case Road::ReadButton: {
                    auto* cell = static_cast<ZVNotificationTableViewCell*>(drawer->tableView()->cellForRowAtIndexPath({0, 0}));
                    ASSERT_NE(cell, nullptr);
                    ASSERT_TRUE(h.tap(cell->alreadyButton()));
                    break;
                }
                case Road::RowOpened:
                    drawer->tableView()->tapAtPoint({10, ZVNotificationTableViewCell::kRowHeight * 0.5});
                    break;
                case Road::AllRead: ASSERT_TRUE(h.tap(drawer->allSignButton())); break;
                }
                ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMark, marks); }));
                ASSERT_TRUE(listAnswered(lists)) << "asked at once what the school holds";
                for (const QString& id : marked)
                    EXPECT_TRUE(readAtSchool(id));
                EXPECT_EQ(readAtSchool(older), m.road == Road::AllRead);

                if (!checkLost) {
                    EXPECT_EQ(shown(), m.road == Road::AllRead ? QStringList() : QStringList({older}));
                    EXPECT_NE(h.hudText(), retry) << "the list says it all";
                } else {
                    EXPECT_EQ(shown(), QStringList({newer, older})) << "the rows as they were, not known to be read";
                    const int asked = server().requestCount(kList);
                    if (m.road == Road::RowOpened) {
                        // The user reads the notice; the drawer, out of view, waits to be shown.
                        EXPECT_NE(h.hudText(), retry) << "the user asked for the notice, not for the mark";
                        h.advance(ZVNotificationViewController::kLostRetryDelay);
                        EXPECT_EQ(server().requestCount(kList), asked) << "nothing asked out of view";
                        ASSERT_TRUE(h.tapBack(nav));
                        h.advance(ui::ViewController::transitionDuration);
                        openDrawer();
                    } else {
                        EXPECT_EQ(h.hudText(), retry);
                        h.advance(ZVNotificationViewController::kLostRetryDelay);
                        ASSERT_TRUE(listAnswered(asked));
                    }
                    EXPECT_EQ(shown(), QStringList({newer, older})) << "the second read lost as well";
                    h.advance(ZVNotificationViewController::kLostRetryDelay);
                    ASSERT_TRUE(listAnswered(asked + 1));
                    EXPECT_EQ(shown(), m.road == Road::AllRead ? QStringList() : QStringList({older}));
                }
                EXPECT_EQ(server().requestCount(kMark), marks + 1) << "nothing marked twice";
                EXPECT_EQ(network.answersCut(), checkLost ? 3 : 1);
                h.advance(5);
                h.open(new ui::ViewController());
                h.settle();
            }
        }
    }
}

} // namespace
