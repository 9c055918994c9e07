/*
 * One card cell. The constructor builds the picture, badge, names, head-teacher avatar and
 * introduction once. setClassInfo fills them from a class and measures the head teacher's name.
 * layoutSubviews places everything at fixed offsets from the content width, using the measured
 * width kept in a field.
 */
#include "ZVEliteClassTableViewCell.h"

#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "WebImage.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVLearnTable.h"


ZVEliteClassTableViewCell::ZVEliteClassTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::View* content = contentView();
    content->setBackgroundColor(ui::colors::white());
    m_schoolBGView = new ui::ImageView();
    m_schoolBGView->setImage(ui::Image::named(QStringLiteral("zarvo_elite_class_default")));
    // Aspect fill with clipping crops the picture to its 140-high band instead of drawing past it.
    m_schoolBGView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_schoolBGView->setClipsToBounds(true);
    content->addSubview(m_schoolBGView);
    m_schoolImageView = new ui::ImageView();
    content->addSubview(m_schoolImageView);
    m_classNameLabel = ZVLearnTable::addLabel(content, 17, QStringLiteral("#ffffff"), true);
    // The white names get a black shadow because they are drawn over the picture.
    m_classNameLabel->setShadowColor(ui::colors::black());
    m_schoolNameLabel = ZVLearnTable::addLabel(content, 13, QStringLiteral("#ffffff"));
    m_schoolNameLabel->setShadowColor(ui::colors::black());
    m_chargeImageView = new ui::ImageView();
    // A radius of 15 on the 30 by 30 avatar frame makes the avatar round.
    m_chargeImageView->setCornerRadius(15);
    m_chargeImageView->setClipsToBounds(true);
    content->addSubview(m_chargeImageView);
    m_chargeNameLabel = ZVLearnTable::addLabel(content, 14, QStringLiteral("#5477a7"));
    m_schoolIntroLabel = ZVLearnTable::addLabel(content, 13, QStringLiteral("#999999"));
    m_schoolIntroLabel->setNumberOfLines(3);
}

void ZVEliteClassTableViewCell::setClassInfo(const std::shared_ptr<ZVSchoolClassInfo>& classInfo)
{
    m_classInfo = classInfo;
    // A null class is shown as a default-constructed one, so a reused cell clears every field
    // instead of keeping the last card's text and images.
    const ZVSchoolClassInfo info = classInfo ? *classInfo : ZVSchoolClassInfo();
    ui::WebImage::setImageWithURL(m_schoolImageView, info.schoolImg, ui::Image::named(QStringLiteral("zarvo_school_insignia_default")));
    m_classNameLabel->setText(info.className);
    m_schoolNameLabel->setText(info.schoolName);
    ui::WebImage::setImageWithURL(m_chargeImageView, info.chargeImg, ui::Image::named(QStringLiteral("menu_role_header_default")));
    m_chargeNameLabel->setText(info.chargeName);
    m_schoolIntroLabel->setText(info.schoolAbstract);
    // The measurement is bounded by a 200 by 30 box. For example, a name measured at 40 gets 64,
    // and one measured at 90 gets 95.
    const double w = ZVCommonMethod::sizeWithText(info.chargeName, m_chargeNameLabel->font(), QSizeF(200, 30)).width();
    m_chargeNameLabelWidth = w <= 64 ? 64 : w + 5;
    // layoutSubviews reads the stored width, so layout is asked to run again.
    setNeedsLayout();
}

void ZVEliteClassTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double W = contentView()->width();
    m_schoolBGView->setFrame(ui::Rect(0, 0, W, 140));
    m_schoolImageView->setFrame(ui::Rect(15, 60, 60, 60));
    m_classNameLabel->setFrame(ui::Rect(90, 66, W - 105, 24));
    m_schoolNameLabel->setFrame(ui::Rect(90, 94, W - 105, 20));
    m_chargeImageView->setFrame(ui::Rect(15, 152, 30, 30));
    m_chargeNameLabel->setFrame(ui::Rect(53, 152, m_chargeNameLabelWidth, 30));
    // Vertically, the picture takes 0 to 140, the head teacher 152 to 182 and the introduction 190
    // to 246, all inside the 255-high card.
    m_schoolIntroLabel->setFrame(ui::Rect(15, 190, W - 30, 56));
}
