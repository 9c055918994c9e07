// A parent's first-time set-up: what the server knows is shown, the save button wakes with the
// first typed character, and a save opens the home.
#include "Button.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVAppRoot.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVNavigationController.h"
#include "ZVParentsInitViewController.h"
#include "ZVTextField.h"

namespace {

class ZVParentsInitViewControllerTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(signIn(QStringLiteral("parent")));
        ZVAppRoot::setHandler([this](int type) { roots.append(type); });
        screen = new ZVParentsInitViewController();
        h.open(new ZVNavigationController(screen));
        zvtest::waitUntil([&] { return !screen->phoneTextField()->text().isEmpty(); });
        h.settle();
    }
    void TearDown() override
    {
        ZVAppRoot::setHandler({});
        ServerTest::TearDown();
    }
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
    EXPECT_EQ(screen->nameTextField()->frame(), ui::Rect(0, 14, 320, 40));
    EXPECT_EQ(screen->parentTextField()->frame(), ui::Rect(0, 64, 320, 40));
    EXPECT_EQ(screen->phoneTextField()->frame(), ui::Rect(0, 114, 320, 40));
    EXPECT_EQ(screen->hintLabel()->frame(), ui::Rect(10, 164, 190, 20));
    EXPECT_EQ(screen->hintLabel()->text(), QStringLiteral("出于对学生的保护,填写您的真实资料"));
    const QJsonObject asked = server().lastRequest(QStringLiteral("member/getRelationAndMobile")).keys;
    EXPECT_EQ(asked.keys(), (QStringList{"token", "userId"}));
    EXPECT_EQ(asked.value(QStringLiteral("userId")).toString(), QStringLiteral("30001"));
    EXPECT_EQ(asked.value(QStringLiteral("token")).toString(), ZVCommonVariable::sharedZVCommonVariable().token());
    h.screenshot(QStringLiteral("main_parents_init"));
}

TEST_F(ZVParentsInitViewControllerTest, SaveWakesWithTheFirstCharacterAndStaysAwake)
{
    const QColor grey = ZVColorFromHexString(QStringLiteral("#ffba99"));
    EXPECT_EQ(screen->rightButton()->titleColorForState(ui::ControlState::Normal), grey);
    h.tap(screen->rightButton());
    h.settle();
    EXPECT_EQ(saves(), 0);

    h.typeText(screen->nameTextField(), QStringLiteral("L"));
    EXPECT_EQ(screen->rightButton()->titleColorForState(ui::ControlState::Normal), QColor(255, 255, 255));
    h.pressBackspace(screen->nameTextField());
    EXPECT_EQ(screen->rightButton()->titleColorForState(ui::ControlState::Normal), grey);

    // Emptied again, the button still saves, with an empty name.
    server().queueAnswer(QStringLiteral("member/parentInit"), {{QStringLiteral("state"), QStringLiteral("0")},
                                                               {QStringLiteral("message"), QString()}});
    h.tap(screen->rightButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return !h.hudText().isEmpty(); }));
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(server().lastRequest(QStringLiteral("member/parentInit")).keys.value(QStringLiteral("userName")).toString(), QString());
    EXPECT_EQ(h.hudText(), QStringLiteral("提交失败"));
    EXPECT_TRUE(roots.isEmpty());
}

TEST_F(ZVParentsInitViewControllerTest, ASavedNameMarksTheParentActiveAndOpensTheHome)
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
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
    EXPECT_EQ(keys.keys(), (QStringList{"token", "userId", "userName"}));
    EXPECT_EQ(keys.value(QStringLiteral("userId")).toString(), QStringLiteral("30001"));
    EXPECT_EQ(keys.value(QStringLiteral("token")).toString(), state.token());
}

} // namespace
