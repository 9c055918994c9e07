// The signature editor: counting, the 100-character limit at saving, and handing back.
#include "BarButtonItem.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "TextView.h"
#include "WidgetScreen.h"
#include "ZVCommonFunctions.h"
#include "ZVTextViewViewController.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace ui;

namespace {

// The fixture places a titled root in a navigation stack and prepares the editor without pushing
// it. The editor's block appends each handed-back text to saved.
class ZVTextViewViewControllerTest : public zvtest::WidgetScreen {
protected:
    void SetUp() override
    {
        root = new ViewController();
        root->setTitle(QStringLiteral("账户信息"));
        nav = h.openInNavigation(root);
        editor = new ZVTextViewViewController();
        editor->setTitle(QStringLiteral("修改个性签名"));
        editor->setResustBlock([this](const QString& text) { saved.append(text); });
    }
    void push()
    {
        nav->pushViewController(editor, true);
        // Advancing by the transition duration lets the push finish, so the editor is on top and
        // laid out.
        h.advance(ViewController::transitionDuration);
    }
    // A failed ASSERT here only leaves save itself. The caller goes on.
    void save() { ASSERT_TRUE(h.tapBarItem(editor->navigationItem()->rightBarButtonItem())); }
    void clearField()
    {
        // Ctrl+A selects all the text, so the following Backspace empties the field.
        QTest::keyClick(editor->textView()->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor->textView()->editor(), Qt::Key_Backspace);
        h.settle();
    }

    ViewController* root = nullptr;
    NavigationController* nav = nullptr;
    ZVTextViewViewController* editor = nullptr;
    QStringList saved;
};

TEST_F(ZVTextViewViewControllerTest, LaysOutTheFieldTheCounterAndSave)
{
    push();
    EXPECT_EQ(editor->textView()->frame(), Rect(10, 10, 300, 120));
    EXPECT_EQ(editor->tipLabel()->frame(), Rect(240, 135, 70, 20));
    EXPECT_EQ(editor->tipLabel()->text(), QStringLiteral("100"));
    EXPECT_EQ(editor->view()->backgroundColor(), QColor(246, 246, 246));
    EXPECT_EQ(editor->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("保存"));
    EXPECT_TRUE(h.hasText(QStringLiteral("修改个性签名")));
    type(editor->textView(), QStringLiteral("热爱生活，热爱学习"));
    // The counter counts punctuation too. 热爱生活, then "，", then 热爱学习 makes 4 + 1 + 4 = 9.
    EXPECT_EQ(editor->tipLabel()->text(), QStringLiteral("9/100"));
    h.screenshot(QStringLiteral("widgets_text_editor"));
}

TEST_F(ZVTextViewViewControllerTest, HundredAndOneCharactersAreRefusedAtSaving)
{
    push();
    type(editor->textView(), QString(101, QLatin1Char('a')));
    EXPECT_EQ(editor->tipLabel()->text(), QStringLiteral("101/100"));
    EXPECT_EQ(editor->tipLabel()->textColor(), colors::red());
    save();
    EXPECT_EQ(h.hudText(), QStringLiteral("文字长度不能超过100"));
    h.screenshot(QStringLiteral("widgets_text_editor_too_long"));
    h.advance(1);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(nav->topViewController(), editor);
}

TEST_F(ZVTextViewViewControllerTest, HundredCharactersAreHandedBackAndTheScreenGoes)
{
    push();
    // Each 好 is a single QChar, so 100 of them sit exactly at the limit. The counter stays grey
    // rather than red.
    const QString text(100, QChar(0x597D));   // 好
    type(editor->textView(), text);
    EXPECT_EQ(editor->tipLabel()->text(), QStringLiteral("100/100"));
    EXPECT_EQ(editor->tipLabel()->textColor(), ZVColorFromHexString(QStringLiteral("#999999")));
    save();
    EXPECT_EQ(saved, QStringList({text}));
    h.advance(ViewController::transitionDuration);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(ZVTextViewViewControllerTest, DeletingEverythingShowsTheBareLimitAgain)
{
    push();
    type(editor->textView(), QStringLiteral("abc"));
    clearField();
    EXPECT_EQ(editor->tipLabel()->text(), QStringLiteral("100"));
}

TEST_F(ZVTextViewViewControllerTest, PresetTextCountsFromTheFirstEdit)
{
    editor->textView()->setText(QString(30, QLatin1Char('x')));
    push();
    // Text set before the push does not start the counter. Only the first edit does, which gives
    // 30 + 1 = 31.
    EXPECT_EQ(editor->tipLabel()->text(), QStringLiteral("100"));
    editor->textView()->becomeFirstResponder();
    // Ctrl+End puts the cursor after the preset text, so "y" is appended.
    QTest::keyClick(editor->textView()->editor(), Qt::Key_End, Qt::ControlModifier);
    type(editor->textView(), QStringLiteral("y"));
    EXPECT_EQ(editor->tipLabel()->text(), QStringLiteral("31/100"));
}

TEST_F(ZVTextViewViewControllerTest, AnEmptyFieldOrNoBlockSavesNothing)
{
    push();
    save();
    h.advance(1);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(nav->topViewController(), editor);

    // With an empty block, saving text does not leave the screen either.
    editor->setResustBlock({});
    type(editor->textView(), QStringLiteral("签名"));
    save();
    h.advance(1);
    EXPECT_EQ(nav->topViewController(), editor);
}

TEST_F(ZVTextViewViewControllerTest, ATapBesideTheFieldPutsTheKeyboardAway)
{
    push();
    type(editor->textView(), QStringLiteral("abc"));
    EXPECT_TRUE(editor->textView()->isFirstResponder());
    // The point is in the editor view's coordinates. Passing nullptr converts it to window
    // coordinates, and it lies below the field, which spans y 10 to 130.
    h.tapAt(editor->view()->convertPoint({160, 300}, nullptr));
    EXPECT_FALSE(editor->textView()->isFirstResponder());
}

} // namespace
