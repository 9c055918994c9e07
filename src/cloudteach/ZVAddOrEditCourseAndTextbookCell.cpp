/*
 * Builds a caption label, a right-aligned value label and an arrow image once, and layoutSubviews
 * fits them to the content view on each pass. Apart from fonts, the cell sets no text or colours;
 * the add/edit screen fills those for each row.
 */
#include "ZVAddOrEditCourseAndTextbookCell.h"

#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"

ZVAddOrEditCourseAndTextbookCell::ZVAddOrEditCourseAndTextbookCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    m_courseOrTextbookLabel = new ui::Label();
    m_courseOrTextbookLabel->setFont(ui::Font::systemFont(16));
    contentView()->addSubview(m_courseOrTextbookLabel);
    m_courseOrTextbookNameLabe = new ui::Label();
    m_courseOrTextbookNameLabe->setFont(ui::Font::systemFont(15));
    m_courseOrTextbookNameLabe->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(m_courseOrTextbookNameLabe);
    m_rigntArrowImageView = new ui::ImageView(ui::Image::named(QStringLiteral("editCourse_img_rightArrow")));
    m_rigntArrowImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_rigntArrowImageView);
}

void ZVAddOrEditCourseAndTextbookCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->width(), h = contentView()->height();
    // The caption has a fixed 60-point width starting at x 15.
    m_courseOrTextbookLabel->setFrame({15, 0, 60, h});
    // The value runs from x 80 to 34 short of the right edge. At width 375 it is 261 wide and ends
    // at 341, 8 points before the arrow.
    m_courseOrTextbookNameLabe->setFrame({80, 0, w - 80 - 34, h});
    // The 8×14 arrow is centred vertically, 26 points in from the right edge.
    m_rigntArrowImageView->setFrame({w - 26, (h - 14) / 2, 8, 14});
}
