// A parent's first-time set-up: what the server knows is shown, the save button wakes with the
// first typed character, and a save opens the home.
#include "Button.h"
#include "Label.h"
#include "LostAnswers.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVAppRoot.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVNavigationController.h"
#include "ZVParentsInitViewController.h"
#include "ZVError.h"
#include "ZVLostChanges.h"
#include "ZVTextField.h"
#include "ZVUnansweredRequests.h"
#include "model/DevSchoolStore.h"

namespace {

// Each test starts signed in as "parent", with root switches recorded and the set-up screen open.
// Set-up waits until the phone field is filled, which shows that the relation-and-mobile answer
// has been handled.
class ZVParentsInitViewControllerTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(signIn(QStringLiteral("parent")));
        ZVAppRoot::setHandler([this](int type) { roots.append(type); });
        screen = new ZVParentsInitViewController();
        h.open(new ZVNavigationController(screen));
        // The wait's result is not asserted. If it times out, the tests' own phone-field checks
        // report it.
        zvtest::waitUntil([&] { return !screen->phoneTextField()->text().isEmpty(); });
        h.settle();
    }
    void TearDown() override
    {
        ZVAppRoot::setHandler({});
        ServerTest::TearDown();
    }
    // Counts save requests sent to member/parentInit.
    int saves() { return server().requestCount(QStringLiteral("member/parentInit")); }

    zvtest::ScreenHarness h{{320, 568}};
    ZVParentsInitViewController* screen = nullptr;
    QList<int> roots;
};

TEST_F(ZVParentsInitViewControllerTest, ShowsRelationAndPhoneAsTheServerKnowsThem)
{
    EXPECT_EQ(screen->title(), QStringLiteral("信息设置"));
    EXPECT_EQ(screen->phoneTextField()->text(), QStringLiteral("13800000003"));
    EXPECT_FALSE(screen->parentTextField()->text().isEmpty());
    EXPECT_FALSE(screen->parentTextField()->isUserInteractionEnabled());
    EXPECT_FALSE(screen->phoneTextField()->isUserInteractionEnabled());
    // The fields span the full 320 width and are 40 high with 10 between them: 14, 14 + 50 = 64,
    // 64 + 50 = 114. The hint sits at 114 + 40 + 10 = 164.
    EXPECT_EQ(screen->nameTextField()->frame(), ui::Rect(0, 14, 320, 40));
    EXPECT_EQ(screen->parentTextField()->frame(), ui::Rect(0, 64, 320, 40));
    EXPECT_EQ(screen->phoneTextField()->frame(), ui::Rect(0, 114, 320, 40));
    EXPECT_EQ(screen->hintLabel()->frame(), ui::Rect(10, 164, 190, 20));
    EXPECT_EQ(screen->hintLabel()->text(), QStringLiteral("出于对学生的保护,填写您的真实资料"));
    const QJsonObject asked = server().lastRequest(QStringLiteral("member/getRelationAndMobile")).keys;
    // QJsonObject::keys() is sorted, so this checks that exactly token and userId were sent.
    EXPECT_EQ(asked.keys(), (QStringList{"token", "userId"}));
    EXPECT_EQ(asked.value(QStringLiteral("userId")).toString(), QStringLiteral("30001"));
    EXPECT_EQ(asked.value(QStringLiteral("token")).toString(), ZVCommonVariable::sharedZVCommonVariable().token());
    h.screenshot(QStringLiteral("main_parents_init"));
}

TEST_F(ZVParentsInitViewControllerTest, SaveWakesWithTheFirstCharacterAndStaysAwake)
{
    const QColor grey = ZVColorFromHexString(QStringLiteral("#ffba99"));
    EXPECT_EQ(screen->rightButton()->titleColorForState(ui::ControlState::Normal), grey);
    // Before anything is typed, a tap on the dimmed button sends no save.
    h.tap(screen->rightButton());
    h.settle();
    EXPECT_EQ(saves(), 0);

    h.typeText(screen->nameTextField(), QStringLiteral("L"));
    // One typed character turns the title white, and deleting it dims it again.
    EXPECT_EQ(screen->rightButton()->titleColorForState(ui::ControlState::Normal), QColor(255, 255, 255));
    h.pressBackspace(screen->nameTextField());
    EXPECT_EQ(screen->rightButton()->titleColorForState(ui::ControlState::Normal), grey);

    // Emptied again, the button still saves, with an empty name.
    server().queueAnswer(QStringLiteral("member/parentInit"), {{QStringLiteral("state"), QStringLiteral("0")},
                                                               {QStringLiteral("message"), QString()}});
    // Once a character has been typed, the button saves even with the field emptied, and the empty
    // name is sent.
    h.tap(screen->rightButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !h.hudText().isEmpty(); }));
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(server().lastRequest(QStringLiteral("member/parentInit")).keys.value(QStringLiteral("userName")).toString(), QString());
    // State "0" with an empty message falls back to the screen's "提交失败" text, and no root is
    // requested.
    EXPECT_EQ(h.hudText(), QStringLiteral("提交失败"));
    EXPECT_TRUE(roots.isEmpty());
}

TEST_F(ZVParentsInitViewControllerTest, ASavedNameMarksTheParentActiveAndOpensTheHome)
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // The status is set to "2" first, so the change to "1" after the save is visible.
    state.user()->status = QStringLiteral("2");
    h.typeText(screen->nameTextField(), QStringLiteral("Li"));
    // The state may come as a number; an empty message gives the screen's own text.
    server().queueAnswer(QStringLiteral("member/parentInit"), {{QStringLiteral("state"), 1}, {QStringLiteral("message"), QString()}});
    h.tap(screen->rightButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !roots.isEmpty(); }));
    EXPECT_EQ(roots, QList<int>{ZVRootTypeHome});
    EXPECT_EQ(state.user()->status, QStringLiteral("1"));
    EXPECT_EQ(h.hudText(), QStringLiteral("提交成功"));
    const auto keys = server().lastRequest(QStringLiteral("member/parentInit")).keys;
    EXPECT_EQ(keys.value(QStringLiteral("userName")).toString(), QStringLiteral("Li"));
    // After a successful save, the request carried exactly token, userId and userName (the keys
    // are sorted).
    EXPECT_EQ(keys.keys(), (QStringList{"token", "userId", "userName"}));
    EXPECT_EQ(keys.value(QStringLiteral("userId")).toString(), QStringLiteral("30001"));
    EXPECT_EQ(keys.value(QStringLiteral("token")).toString(), state.token());
}

// The save's answer lost, and the user's record, read at once, unanswered too: the name typed
// stays and trying again is safe. However the parent tries again, the school ends with the name
// saved last, and the home opens.
TEST_F(ZVParentsInitViewControllerTest, ALostSaveKeepsTheNameAndTheNextSaveAsksTheSchoolFirst)
{
    const QString path = QStringLiteral("member/parentInit");
    // Reads the stored userName of the "parent" account straight from the server's state. It shows
    // what the school holds, independent of what the app believes.
    const auto schoolName = [&] {
        QString name;
        server().withState([&](dev::DevState& s) {
            if (const auto account = dev::DevSchoolStore(s).account(QStringLiteral("parent")))
                name = account->user.value(QStringLiteral("userName")).toString();
        });
        return name;
    };
    for (const auto& [retryName, retry] : zvtest::kRetries) {
        SCOPED_TRACE(retryName);
        // Unanswered requests, lost changes and recorded roots are cleared, so each retry kind
        // starts alike.
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        roots.clear();
        zvtest::beforeFirstSend(server(), retry);
        // The retry's number goes into the name, so each case saves a name different from the one
        // the school already holds.
        const QString first = QStringLiteral("王芳") + QString::number(int(retry));
        // The field is emptied before typing, so it holds exactly the new name.
        screen->nameTextField()->setText(QString());
        h.typeText(screen->nameTextField(), first);
        {
            // Waits for quiet before cutting, so the cuts hit the save and the user-record read
            // rather than an earlier request.
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            zvtest::UnreliableNetwork network(server());
            // The save reaches the school but its answer is cut after the head. The user-record
            // read that follows gets a server error, so the app cannot tell whether the name was
            // stored.
            network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            network.cutAnswer(QStringLiteral("member/getUserInfo"), 1, zvtest::UnreliableNetwork::Loss::ServerError);
            h.tap(screen->rightButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersCut() == 2 && pendingReplies().isEmpty(); }));
        }
        EXPECT_EQ(h.hudText(), ZVError::unansweredChangeText());
        EXPECT_TRUE(roots.isEmpty());
        EXPECT_EQ(screen->nameTextField()->text(), first) << "the name typed stays";
        // The school already holds the first name even though the app saw no answer.
        EXPECT_EQ(schoolName(), first);

        zvtest::beforeRetry(server(), retry);
        // Only the Changed retry types a new name; every other retry saves the same name again.
        const QString last = retry == zvtest::LostRetry::Changed ? QStringLiteral("王芳芳") : first;
        if (retry == zvtest::LostRetry::Changed) {
            screen->nameTextField()->setText(QString());
            h.typeText(screen->nameTextField(), last);
        }
        const int sent = saves();
        h.tap(screen->rightButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return !roots.isEmpty() && pendingReplies().isEmpty(); }));
        EXPECT_EQ(roots, QList<int>{ZVRootTypeHome});
        EXPECT_EQ(schoolName(), last);
        // Another parentInit goes out only for a changed name. Otherwise the app learns the school
        // already holds it and opens the home without resending.
        EXPECT_EQ(saves(), sent + (retry == zvtest::LostRetry::Changed ? 1 : 0)) << "a name the school holds is not sent again";
        server().setKeepsAnswers(true);
        h.advance(5);
    }
}

} // namespace
