// Check all against the local server: when "确定" sends, what it sends for the management
// list's filter, one request per send, and the list that hears back and reloads.
#include "Button.h"
#include "Label.h"
#include "LostWithItsCheck.h"
#include "NavigationController.h"
#include "RefreshHeader.h"
#include "SchoolWrites.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "TableView.h"
#include "TextView.h"
#include "WorkManageList.h"
#include "ZVCheckAllWorkViewController.h"
#include "ZVClassModel.h"
#include "ZVNavigationController.h"
#include "ZVSubjectModel.h"
#include "ZVWorkManageViewController.h"
#include "ZVError.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace ZVCheckAllWorkViewControllerTest {

const QString kAll = QStringLiteral("workManager/quicklyAllCorrect");
const QString kList = QStringLiteral("workManager/getMyWorks");

class CheckAll : public WorkManageListTest {
protected:
    // The management list, filtered when ids are given, with check all opened from its button
    // once the list has its page (a tap while the page is still on its way depends on when the
    // answer lands).
    void open(const QString& subjectId = {}, const QString& classId = {})
    {
        ASSERT_NO_FATAL_FAILURE(openList());
        if (!subjectId.isNull() || !classId.isNull()) {
            auto subject = std::make_shared<ZVSubjectModel>();
            subject->subjectId = subjectId;
            auto cls = std::make_shared<ZVClassModel>();
            cls->classId = classId;
            list->workFiltrateDic(subject, cls);
            ASSERT_NO_FATAL_FAILURE(waitLoaded());
        }
        h->tap(list->checkAllButton());
        h->advance(1);
        vc = qobject_cast<ZVCheckAllWorkViewController*>(nav->topViewController());
        ASSERT_NE(vc, nullptr);
    }
    void backspace() { QTest::keyClick(vc->textView()->editor(), Qt::Key_Backspace); }

    ZVCheckAllWorkViewController* vc = nullptr;
};

TEST_F(CheckAll, TheFilterGivesTheIdsAndAllSendsThemEmpty)
{
    struct Case {
        const char* subjectId;
        const char* classId;
    };
    const Case cases[] = {{nullptr, nullptr}, {"", ""}, {"1", ""}, {"1", "301"}};
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(QLatin1String(c.subjectId), QLatin1String(c.classId)).toStdString());
        open(c.subjectId ? QString::fromLatin1(c.subjectId) : QString(), c.classId ? QString::fromLatin1(c.classId) : QString());
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(h->hasText(QStringLiteral("批改全部")));
        EXPECT_EQ(vc->delegate(), static_cast<ZVCheckAllWorkViewControllerDelegate*>(list));
        server().queueAnswer(kAll, {{"state", "0"}});
        h->tap(vc->encourageButton());
        EXPECT_EQ(vc->encourageLabel()->text(), QStringLiteral("已鼓励所有学生"));
        h->tap(vc->rightButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == QStringLiteral("操作失败!"); }));
        ASSERT_EQ(server().requestCount(kAll), ++sent);
        const QJsonObject keys = server().lastRequest(kAll).keys;
        EXPECT_EQ(keys.value("subjectId"), QJsonValue(c.subjectId ? QString::fromLatin1(c.subjectId) : QStringLiteral("")));
        EXPECT_EQ(keys.value("classId"), QJsonValue(c.classId ? QString::fromLatin1(c.classId) : QStringLiteral("")));
        EXPECT_EQ(keys.value("content"), QJsonValue(QStringLiteral("")));
        EXPECT_EQ(keys.value("praiseStatus"), QJsonValue(QStringLiteral("1")));
        EXPECT_EQ(nav->topViewController(), vc);
    }
}

// What the teacher types starts where the placeholder's words did.
TEST_F(CheckAll, TypedTextStartsWhereThePlaceholderDoes)
{
    open();
    EXPECT_NEAR(zvtest::textStartInWindow(vc->textView()), vc->placeLabel()->frameInWindow().x(), 1.0);
}

TEST_F(CheckAll, ConfirmIsLiveWhileThereIsTextOrPraise)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    const QColor pale(0xff, 0xba, 0x99), white(255, 255, 255);
    EXPECT_EQ(vc->rightButton()->currentTitle(), QStringLiteral("确定"));
    EXPECT_FALSE(vc->isLive());
    h->tap(vc->rightButton());
    h->settle();
    EXPECT_EQ(server().requestCount(kAll), 0);

    // One character and one backspace, praise off: dead again.
    h->typeText(vc->textView(), QStringLiteral("好"));
    EXPECT_TRUE(vc->isLive());
    EXPECT_EQ(vc->rightButton()->currentTitleColor(), white);
    EXPECT_TRUE(vc->placeLabel()->isHidden());
    h->advance(1);
    h->screenshot(QStringLiteral("homework_check_all"));
    backspace();
    EXPECT_FALSE(vc->isLive());
    EXPECT_EQ(vc->rightButton()->currentTitleColor(), pale);
    EXPECT_FALSE(vc->placeLabel()->isHidden());

    // Praise on with text, then off: live while the text remains.
    h->typeText(vc->textView(), QStringLiteral("好"));
    h->tap(vc->encourageButton());
    h->tap(vc->encourageButton());
    EXPECT_EQ(vc->encourageLabel()->text(), QStringLiteral("鼓励所有学生"));
    EXPECT_TRUE(vc->isLive());
    // Praise on, the text taken back: still live; praise off with no text: dead.
    h->tap(vc->encourageButton());
    backspace();
    EXPECT_TRUE(vc->isLive());
    h->tap(vc->encourageButton());
    EXPECT_FALSE(vc->isLive());

    // Several characters selected and deleted at once leave it live, and send an empty comment.
    h->typeText(vc->textView(), QStringLiteral("全部很好"));
    QTest::keyClick(vc->textView()->editor(), Qt::Key_A, Qt::ControlModifier);
    backspace();
    EXPECT_TRUE(vc->textView()->text().isEmpty());
    EXPECT_TRUE(vc->isLive());
    server().queueAnswer(kAll, {{"state", "0"}});
    h->tap(vc->rightButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kAll) == 1; }));
    EXPECT_EQ(server().lastRequest(kAll).keys.value("content"), QJsonValue(QStringLiteral("")));
    EXPECT_EQ(server().lastRequest(kAll).keys.value("praiseStatus"), QJsonValue(QStringLiteral("0")));
}

TEST_F(CheckAll, OneSendAtATimeThenTheListHearsAndReloads)
{
    open(QStringLiteral("1"), QStringLiteral("301"));
    ASSERT_FALSE(HasFatalFailure());
    h->typeText(vc->textView(), QStringLiteral("本周作业都完成得很好"));
    server().queueAnswer(kAll, {{"state", "1"}});
    const int loads = server().requestCount(kList);
    vc->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    vc->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(zvtest::waitUntil([&] { return nav->topViewController() == list; }));
    h->advance(1);
    EXPECT_EQ(server().requestCount(kAll), 1);
    EXPECT_EQ(server().lastRequest(kAll).keys.value("content"), QJsonValue(QStringLiteral("本周作业都完成得很好")));
    // The list asks again for what it shows.
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kList) > loads; }));
}

// Only the text "1" accepts. A refusal says the school's reason, as quick correction does, so
// the teacher learns that, say, nothing is left to correct; a refusal without one and a lost
// connection say "操作失败!". Each leaves the screen open for another try.
TEST_F(CheckAll, TheStateMustBeTheTextOneAndARefusalSaysTheSchoolsReason)
{
    open(QStringLiteral("1"), QStringLiteral("301"));
    ASSERT_FALSE(HasFatalFailure());
    h->typeText(vc->textView(), QStringLiteral("好"));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString toast;
    };
    const auto refusal = [this](const QJsonValue& state, const QString& message) {
        return [this, state, message] { server().queueAnswer(kAll, {{"state", state}, {"message", message}}); };
    };
    const QList<Case> cases{
        {"state 01", refusal(QStringLiteral("01"), QStringLiteral("没有需要批改的作业")), QStringLiteral("没有需要批改的作业")},
        {"state 2", refusal(QStringLiteral("2"), QStringLiteral("没有需要批改的作业")), QStringLiteral("没有需要批改的作业")},
        {"no reason", refusal(QStringLiteral("0"), QString()), QStringLiteral("操作失败!")},
        {"a blank reason", refusal(QStringLiteral("0"), QStringLiteral("  ")), QStringLiteral("操作失败!")},
        {"lost", [this] { server().queueFault(kAll, dev::Fault::Drop); }, ZVError::unansweredChangeText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const int before = server().requestCount(kAll);
        h->tap(vc->rightButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kAll, before) && h->hudText() == c.toast; }));
        EXPECT_EQ(nav->topViewController(), vc);
        h->advance(2);
    }
}

// 批改全部 ("都很认真") whose answer is lost while the teacher's homework cannot be read either: the
// teacher is told trying again is safe, and the school holds every hand-in corrected. Whichever
// road leads back to 确定 (the same screen, a new opening of it, twenty minutes later), a comment
// changed since ("，表扬" with 鼓励所有学生) would be another correction, which the school does not
// take over the one it holds: nothing is sent, the teacher is told what the school holds, and the
// screen stays as typed; 确定 after that is the teacher's knowing try, which the school answers
// itself. The same comment is the correction held: nothing is sent, and the screen goes.
TEST_F(CheckAll, ACommentChangedAfterALostOneTheSchoolHoldsIsToldAndKept)
{
    using Road = zvtest::CorrectionRoad;
    ASSERT_TRUE(zvtest::openAppDatabase());
    const QString toCorrect = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE corrected = 0");
    const QString byFirst = QStringLiteral("SELECT COUNT(*) FROM submissions WHERE correction = '都很认真'");
    for (const zvtest::CorrectionRetry& c : zvtest::kCorrectionRetries) {
        SCOPED_TRACE(c.name);
        server().withState([](dev::DevState& s) { dev::Sql::run(s, QStringLiteral("UPDATE submissions SET corrected = 0, correction = ''")); });
        open();
        ASSERT_FALSE(HasFatalFailure());
        const qint64 before = zvtest::rowCount(server(), toCorrect);
        h->typeText(vc->textView(), QStringLiteral("都很认真"));
        const int read = server().requestCount(kList);
        ASSERT_NO_FATAL_FAILURE(zvtest::loseWithItsCheck(server(), kAll, kList, [&] { h->tap(vc->rightButton()); },
                                                         [&] { return answeredSince(kList, read) && pendingReplies().isEmpty(); }));
        h->settle();
        EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
        EXPECT_EQ(nav->topViewController(), vc);
        const qint64 left = zvtest::rowCount(server(), toCorrect);
        const qint64 corrected = zvtest::rowCount(server(), byFirst);
        EXPECT_LT(left, before);
        EXPECT_EQ(corrected, before - left);
        h->advance(5);

        if (c.road == Road::AnotherOpening || c.road == Road::AfterRestart) {
            if (c.road == Road::AnotherOpening) {
                nav->popViewControllerAnimated(false);
                ASSERT_NO_FATAL_FAILURE(waitLoaded());
            } else {
                ASSERT_NO_FATAL_FAILURE(zvtest::restartWithoutScreens(*h));
                ASSERT_NO_FATAL_FAILURE(showList());
            }
            // The button lies in the list's header, which may have scrolled away.
            list->checkAllButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
            h->advance(1);
            vc = qobject_cast<ZVCheckAllWorkViewController*>(nav->topViewController());
            ASSERT_NE(vc, nullptr);
            h->typeText(vc->textView(), QStringLiteral("都很认真"));
        } else if (c.road == Road::AfterWindow) {
            zvtest::moveClocksAhead(server(), 20 * 60 * 1000);
        }
        if (c.changed) {
            h->typeText(vc->textView(), QStringLiteral("，表扬"));
            h->tap(vc->encourageButton());
        }
        const int sent = server().requestCount(kAll);
        const int asked = server().requestCount(kList);
        h->tap(vc->rightButton());
        ASSERT_TRUE(zvtest::waitUntil([&] {
            zvtest::advance(0.05);
            return answeredSince(kList, asked) && h->hudText() != QStringLiteral("加载中...");
        }));
        h->settle();
        EXPECT_EQ(server().requestCount(kAll), sent) << "nothing sent";
        EXPECT_EQ(zvtest::rowCount(server(), toCorrect), left);
        EXPECT_EQ(zvtest::rowCount(server(), byFirst), corrected);
        if (!c.changed) {
            EXPECT_EQ(nav->topViewController(), list);
            h->advance(5);
            continue;
        }
        EXPECT_EQ(h->hudText(), QStringLiteral("学校已收到上次的批改（评语“都很认真”），这次的修改未发送"));
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(vc->textView()->text(), QStringLiteral("都很认真，表扬"));
        EXPECT_EQ(vc->praiseStatus(), QStringLiteral("1"));
        h->advance(5);

        // Sent knowingly now: the school has nothing left to correct and says so.
        h->tap(vc->rightButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kAll, sent) && h->hudText() == QStringLiteral("没有需要批改的作业"); }));
        EXPECT_EQ(server().lastRequest(kAll).keys.value("content"), QJsonValue(QStringLiteral("都很认真，表扬")));
        EXPECT_EQ(nav->topViewController(), vc);
        EXPECT_EQ(zvtest::rowCount(server(), byFirst), corrected);
        h->advance(5);
    }
}

} // namespace ZVCheckAllWorkViewControllerTest
