// The four rows of the notification centre: where their parts sit in a 130-point row, the
// failure mark of the sent rows, and long texts cut short.
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "NotificationCenter.h"
#include "ZVReceiveNot2TableViewCell.h"
#include "ZVSendNot2TableViewCell.h"

#include <gtest/gtest.h>
#include <memory>

namespace ZVNotListRowsTest {

// One expected layout per row kind: the factory that builds the cell, and the frames its title,
// time and text labels must take in a 320-point row.
struct Layout {
    const char* name;
    std::function<ZVNotListTableViewCell*()> make;
    ui::Rect title, time, text;
    // X of the 30-point avatar, checked only on a ZVSendNot1TableViewCell; -1 means the cell must
    // not be of that class.
    double avatarX;  // -1: none
    // X of the 30-point selection button; -1 means selectionButton must give null for that kind.
    double buttonX;  // -1: none
};

// The two editing kinds expose the button under different getters, so the cell's concrete class
// picks the getter, and any other class gets null.
ui::Button* selectionButton(ZVNotListTableViewCell* cell)
{
    if (auto* c = qobject_cast<ZVSendNot2TableViewCell*>(cell))
        return c->sureButton();
    if (auto* c = qobject_cast<ZVReceiveNot2TableViewCell*>(cell))
        return c->chooseButton();
    return nullptr;
}

TEST(NotListRows, EachRowKindLaysItsPartsOutFromItsLeftColumn)
{
    // A 320-point row: the title and the text run to 9 points from the right, the text ends 20
    // above the bottom.
    const QList<Layout> layouts{
        {"received", [] { return new ZVSendNot1TableViewCell(); }, {56, 20, 255, 15}, {56, 44, 150, 10}, {60, 74, 251, 36}, 15, -1},
        {"received, editing", [] { return new ZVSendNot2TableViewCell(); }, {94, 20, 217, 15}, {94, 44, 150, 10}, {94, 74, 217, 36}, 56, 15},
        {"sent", [] { return new ZVReceiveNotTableViewCell(); }, {15, 20, 296, 30}, {15, 55, 150, 20}, {15, 80, 296, 30}, -1, -1},
        {"sent, editing", [] { return new ZVReceiveNot2TableViewCell(); }, {60, 20, 251, 30}, {60, 55, 150, 20}, {60, 80, 251, 30}, -1, 15},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        // The unique_ptr deletes the cell after each round, since no view holds it.
        std::unique_ptr<ZVNotListTableViewCell> cell(l.make());
        cell->setFrame({0, 0, 320, ZVNotListTableViewCell::kRowHeight});
        cell->layoutIfNeeded();
        cell->layoutSubviews();
        EXPECT_EQ(cell->titleLabel()->frame(), l.title);
        EXPECT_EQ(cell->timeLabel()->frame(), l.time);
        EXPECT_EQ(cell->detailsLabel()->frame(), l.text);
        EXPECT_EQ(cell->detailsLabel()->numberOfLines(), 2);
        auto* received = qobject_cast<ZVSendNot1TableViewCell*>(cell.get());
        // The cast and the layout must agree: avatarX >= 0 exactly when the cell is a
        // ZVSendNot1TableViewCell.
        EXPECT_EQ(received != nullptr, l.avatarX >= 0);
        if (received) {
            EXPECT_EQ(received->avatarImageView()->frame(), ui::Rect(l.avatarX, 20, 30, 30));
        }
        ui::Button* button = selectionButton(cell.get());
        EXPECT_EQ(button != nullptr, l.buttonX >= 0);
        if (button) {
            EXPECT_EQ(button->frame(), ui::Rect(l.buttonX, 20, 30, 30));
            // A radius of half its 30-point side makes the button a circle.
            EXPECT_DOUBLE_EQ(button->cornerRadius(), 15);
            EXPECT_FALSE(button->backgroundImageForState(ui::ControlState::Selected).isNull());
        }
        if (auto* sent = qobject_cast<ZVReceiveNotTableViewCell*>(cell.get())) {
            EXPECT_TRUE(sent->typeView()->isHidden()) << "the failure mark waits for an outbox row";
            // The type view ends 16 points from the right edge: 320 - 16 - 150 = 154.
            EXPECT_EQ(sent->typeView()->frame(), ui::Rect(320 - 16 - 150, 20, 150, 30));
            EXPECT_EQ(sent->failureLabel()->frame(), ui::Rect(94, 5, 56, 15));
            // The failure icon ends where its label starts: 79 + 15 = 94.
            EXPECT_EQ(sent->failureImageView()->frame(), ui::Rect(79, 5, 15, 15));
            EXPECT_EQ(sent->failureLabel()->text(), QStringLiteral("发送失败"));
        }
    }
}

// "frame1" only lays the sent rows out again.
TEST(NotListRows, TheFrameNotificationLaysSentRowsOutAgainWithoutChangingThem)
{
    auto cell = std::make_unique<ZVReceiveNot2TableViewCell>();
    cell->setFrame({0, 0, 375, ZVNotListTableViewCell::kRowHeight});
    cell->layoutSubviews();
    const ui::Rect text = cell->detailsLabel()->frame();
    // With the text frame cleared, the frame can only match again if posting "frame1" lays the
    // cell out afresh.
    cell->detailsLabel()->setFrame({});
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("frame1"));
    EXPECT_EQ(cell->detailsLabel()->frame(), text);
    // That new layout pass leaves the failure mark hidden.
    EXPECT_TRUE(cell->typeView()->isHidden());
}

TEST(NotListRows, LongTitlesAndTextsAreCutWithAnEllipsis)
{
    auto cell = std::make_unique<ZVReceiveNotTableViewCell>();
    cell->setFrame({0, 0, 320, ZVNotListTableViewCell::kRowHeight});
    // The text is 60 copies of one character, too many for two lines in the row's 296-point text
    // width.
    cell->setTexts(QStringLiteral("这是一个很长很长很长很长很长很长很长很长的通知标题"), QStringLiteral("2025-12-12 08:40"), QString(60, QChar(0x5b57)));
    cell->layoutSubviews();
    for (ui::Label* label : {cell->titleLabel(), cell->detailsLabel()})
        EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::ByTruncatingTail);
    // Measured with unbounded height, the text needs more than its frame's height, so the tail is
    // really cut.
    EXPECT_GT(cell->detailsLabel()->sizeThatFits({cell->detailsLabel()->frame().width(), 1e6}).height,
              cell->detailsLabel()->frame().height())
        << "the text needs more than its two lines";
    // In the same way, the title on one unbounded line is wider than its frame.
    EXPECT_GT(cell->titleLabel()->sizeThatFits({1e6, 1e6}).width, cell->titleLabel()->frame().width())
        << "the title is wider than the row";
}

} // namespace ZVNotListRowsTest
