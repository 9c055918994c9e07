/*
 * Draws one comment row. The constructor builds the round picture button and the name, text and
 * date labels once. configWithComment fills them from a comment and keeps the text height the
 * comment's frame already holds. layoutSubviews places them against the row's current width, so
 * the text label is exactly that stored height.
 */
#include "ZVCmtTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "WebImage.h"
#include "ZVComment.h"
#include "ZVCommonFunctions.h"

namespace {
// The picture's place; the text starts 8 to its right and ends 80 short of the row's end.
constexpr double kCmtHeadLeft = 12;
constexpr double kCmtHeadSide = 34;
// With the values above, the text starts at x = 12 + 34 + 8 = 54.
constexpr double kCmtTextLeft = kCmtHeadLeft + kCmtHeadSide + 8;
constexpr double kCmtTextRightCut = 80;
} // namespace

ZVCmtTableViewCell::ZVCmtTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::View* content = contentView();
    m_head = new ui::Button(ui::Button::Type::Custom);
    m_head->setAdjustsImageWhenHighlighted(false);
    // A corner radius of half the side turns the 34 × 34 square into a circle.
    m_head->setCornerRadius(kCmtHeadSide / 2);
    m_head->setClipsToBounds(true);
    content->addSubview(m_head);

    m_name = new ui::Label();
    m_name->setFont(ui::Font::systemFont(13));
    m_name->setTextColor(ZVColorFromHexString(QStringLiteral("#5477a7")));
    content->addSubview(m_name);

    m_content = new ui::Label();
    m_content->setFont(ui::Font::systemFont(12));
    m_content->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    // 0 lets the text wrap to as many lines as it needs; its height comes from the comment's
    // frame, not from the label.
    m_content->setNumberOfLines(0);
    content->addSubview(m_content);

    m_time = new ui::Label();
    m_time->setFont(ui::Font::systemFont(11));
    m_time->setTextColor(ZVColorFromHexString(QStringLiteral("#798b9a")));
    m_time->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(m_time);
}

void ZVCmtTableViewCell::configWithComment(const std::shared_ptr<ZVComment>& comment)
{
    if (!comment)
        return;
    // A position that is there at all, even empty, is shown after the name.
    m_name->setText(comment->userPosition.isNull() ? comment->userName
                                                   : QStringLiteral("%1 - %2").arg(comment->userName, comment->userPosition));
    ui::WebImage::setBackgroundImageWithURL(m_head, comment->userHeadUrl, ui::ControlState::Normal,
                                            ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_time->setText(comment->formatCommentTime());
    m_content->setText(comment->commentContent);
    // frame.first is the text height, which layoutSubviews uses as the label's height, so the
    // frame must be calculated before this call.
    m_contentHeight = comment->frame.first;
    // Asks for a new layout so that the new height takes effect.
    setNeedsLayout();
}

void ZVCmtTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    m_head->setFrame({kCmtHeadLeft, 10, kCmtHeadSide, kCmtHeadSide});
    // The date goes in a 100-wide box ending 10 short of the right edge; on a 375-wide row it
    // starts at x = 265.
    m_time->setFrame({w - 10 - 100, 10, 100, 18});
    // The name stops at w − 115, 5 before the date box at w − 110; max keeps a narrow row from
    // giving a negative width.
    m_name->setFrame({kCmtTextLeft, 10, std::max(0.0, w - kCmtTextLeft - 115), 18});
    // The text sits 9 below the name, at y = 10 + 18 + 9 = 37. On a 375-wide row it is 375 − 80 −
    // 54 = 241 wide.
    m_content->setFrame({kCmtTextLeft, m_name->frame().maxY() + 9, std::max(0.0, w - kCmtTextRightCut - kCmtTextLeft),
                         m_contentHeight});
}
