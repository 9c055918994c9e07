/*
 * Lays out one class row: a 16-point name label starting 15 points in, and a 36-point square
 * delete button centred vertically near the right edge.
 */
#include "ZVClassListTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVClassListTableViewCell::ZVClassListTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    m_classNamelabel = new ui::Label();
    m_classNamelabel->setFont(ui::Font::systemFont(16));
    m_classNamelabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    contentView()->addSubview(m_classNamelabel);
    m_delateButton = new ui::Button(ui::Button::Type::Custom);
    m_delateButton->setImage(ui::Image::named(QStringLiteral("editCourse_btn_topDelete")));
    contentView()->addSubview(m_delateButton);
}

void ZVClassListTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->width(), h = contentView()->height();
    // The label stops 60 short of the right edge so it does not run under the button, which starts
    // 50 from that edge. For example, width 320 and height 50 place the label at 15 to 260 and the
    // button at x 270, y 7.
    m_classNamelabel->setFrame({15, 0, w - 15 - 60, h});
    m_delateButton->setFrame({w - 50, (h - 36) / 2, 36, 36});
}
