// The text view that refuses pasting.
#include "WidgetScreen.h"
#include "ZVCustomTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

using namespace ui;

namespace {

class ZVCustomTextViewTest : public zvtest::WidgetScreen {};

TEST_F(ZVCustomTextViewTest, PasteIsRefusedAndOtherEditingWorks)
{
    // The styled view is set beside a plain TextView so the two can be given the same paste keys
    // and compared.
    auto* custom = new ZVCustomTextView(Rect{10, 80, 300, 100});
    custom->setBackgroundColor(colors::white());
    custom->setBorderWidth(1);
    custom->setBorderColor(colorFromHex(QStringLiteral("#c7c7cd")));
    auto* plain = new TextView(Rect{10, 200, 300, 100});
    screenView()->addSubview(custom);
    screenView()->addSubview(plain);
    h.settle();
    // The clipboard holds text that would show up in the view if either paste shortcut got
    // through.
    QApplication::clipboard()->setText(QStringLiteral("copied"));

    type(custom, QStringLiteral("abc"));
    // Both the Ctrl+V and Shift+Insert shortcuts are tried, and the text must still be just the
    // typed abc.
    QTest::keyClick(custom->editor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(custom->editor(), Qt::Key_Insert, Qt::ShiftModifier);
    h.settle();
    EXPECT_EQ(custom->text(), QStringLiteral("abc"));
    // Backspace and typing still edit normally: abc becomes ab, then abd.
    QTest::keyClick(custom->editor(), Qt::Key_Backspace);
    type(custom, QStringLiteral("d"));
    EXPECT_EQ(custom->text(), QStringLiteral("abd"));

    // The platform's text view, beside it, does paste.
    type(plain, QStringLiteral("x"));
    QTest::keyClick(plain->editor(), Qt::Key_V, Qt::ControlModifier);
    h.settle();
    EXPECT_EQ(plain->text(), QStringLiteral("xcopied"));
}

} // namespace
