// The confirmation sheets: what they offer and which block the chosen action runs.
#include "ActionSheetManager.h"
#include "AlertController.h"
#include "Button.h"
#include "WidgetScreen.h"

using namespace ui;

namespace {

// Adds the manager under test and ran, which logs in tap order which block ran.
class ActionSheetManagerTest : public zvtest::WidgetScreen {
protected:
    // The titles of the visible sheet's actions in their order; empty when no alert is up.
    QStringList offered() const
    {
        QStringList titles;
        if (AlertController* sheet = h.visibleAlert())
            for (const AlertAction& a : sheet->actions())
                titles << a.title;
        return titles;
    }
    ActionSheetManager manager;
    QStringList ran;
};

TEST_F(ActionSheetManagerTest, ConfirmationOffersTheDestructiveActionAndTheOtherOnly)
{
    manager.showWithTitle(QString(), QStringLiteral("删除"), QStringLiteral("取消"), vc, [&] { ran << "sure"; },
                          [&] { ran << "negate"; });
    // Advancing by the transition lets the sheet finish appearing before it is read.
    h.advance(ViewController::transitionDuration);
    AlertController* sheet = h.visibleAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), AlertController::Style::ActionSheet);
    EXPECT_EQ(offered(), QStringList({QStringLiteral("删除"), QStringLiteral("取消")}));
    EXPECT_EQ(sheet->actions().at(0).style, AlertAction::Style::Destructive);
    EXPECT_EQ(sheet->actions().at(1).style, AlertAction::Style::Default);
    h.screenshot(QStringLiteral("widgets_action_sheet_delete"));
    // Tapping the destructive action runs only the sure block and dismisses the sheet.
    EXPECT_TRUE(h.tapAlertAction(QStringLiteral("删除")));
    EXPECT_EQ(ran, QStringList({"sure"}));
    EXPECT_EQ(h.visibleAlert(), nullptr);
}

TEST_F(ActionSheetManagerTest, ChoiceSheetOffersBothActionsThenCancel)
{
    manager.showActionWithTitle(QString(), QStringLiteral("选择照相机"), QStringLiteral("选择相册"), vc,
                                [&] { ran << "camera"; }, [&] { ran << "album"; });
    h.advance(ViewController::transitionDuration);
    ASSERT_NE(h.visibleAlert(), nullptr);
    EXPECT_EQ(offered(), QStringList({QStringLiteral("选择照相机"), QStringLiteral("选择相册"), QStringLiteral("取消")}));
    const auto& actions = h.visibleAlert()->actions();
    EXPECT_EQ(actions.at(0).style, AlertAction::Style::Default);
    EXPECT_EQ(actions.at(1).style, AlertAction::Style::Default);
    EXPECT_EQ(actions.at(2).style, AlertAction::Style::Cancel);
    h.screenshot(QStringLiteral("widgets_action_sheet_avatar"));
    // Only the album block runs; the camera block stays untouched.
    EXPECT_TRUE(h.tapAlertAction(QStringLiteral("选择相册")));
    EXPECT_EQ(ran, QStringList({"album"}));

    // A second showing checks that the appended cancel action runs neither block: ran keeps only
    // the earlier album.
    manager.showActionWithTitle(QString(), QStringLiteral("选择照相机"), QStringLiteral("选择相册"), vc,
                                [&] { ran << "camera"; }, [&] { ran << "album"; });
    h.advance(ViewController::transitionDuration);
    EXPECT_TRUE(h.tapAlertAction(QStringLiteral("取消")));
    EXPECT_EQ(ran, QStringList({"album"}));
    EXPECT_EQ(h.visibleAlert(), nullptr);
}

TEST_F(ActionSheetManagerTest, AnEmptySureBlockJustClosesTheSheet)
{
    // An empty sure block: tapping the destructive action must still close the sheet and must not
    // run the negate block instead.
    manager.showWithTitle(QString(), QStringLiteral("删除"), QStringLiteral("取消"), vc, {}, [&] { ran << "negate"; });
    h.advance(ViewController::transitionDuration);
    EXPECT_TRUE(h.tapAlertAction(QStringLiteral("删除")));
    // Lets the dismissal finish before the sheet's absence is checked.
    h.settle();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(h.visibleAlert(), nullptr);
}

} // namespace
