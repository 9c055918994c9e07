/*
 * One category row. The constructor builds an icon and four labels through a local helper,
 * setLearnType fills them, and layoutSubviews places them at fixed offsets, with the done-rate
 * pinned to the right edge.
 */
#include "ZVEnglishLearnTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "WebImage.h"
#include "ZVCommonFunctions.h"
#include "ZVWorkFormat.h"

namespace {

// Each label is added to parent here, so the constructor does not add them itself.
ui::Label* makeCategoryLabel(ui::View* parent, double fontSize, const char* colour)
{
    auto* label = new ui::Label();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZVColorFromHexString(QLatin1String(colour)));
    parent->addSubview(label);
    return label;
}

} // namespace

ZVEnglishLearnTableViewCell::ZVEnglishLearnTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    m_photoView = new ui::ImageView();
    m_photoView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_photoView);
    m_titleLabel = makeCategoryLabel(contentView(), 16, "#333333");
    m_typeLabel = makeCategoryLabel(contentView(), 13, "#999999");
    m_numLabel = makeCategoryLabel(contentView(), 12, "#999999");
    m_rateLabel = makeCategoryLabel(contentView(), 12, "#fc6c26");
    m_rateLabel->setTextAlignment(ui::TextAlignment::Right);
}

void ZVEnglishLearnTableViewCell::setLearnType(const std::shared_ptr<ZVEnglishLearnType>& learnType)
{
    m_learnType = learnType;
    const ZVEnglishLearnType empty;
    // A null type is shown through an empty one, so a reused cell loses its old text.
    const ZVEnglishLearnType& type = learnType ? *learnType : empty;
    m_titleLabel->setText(type.ekName);
    m_typeLabel->setText(type.ekDesc);
    ui::WebImage::setImageWithURL(m_photoView, type.smallUrl, ui::Image::named(QStringLiteral("zarvo_app_default_icon")));
    m_numLabel->setText(QStringLiteral("共%1道关卡").arg(type.childNum));
    // The rate stays blank when its integer value is 0. Otherwise, for example, a percent of 40
    // reads 已完成40%.
    m_rateLabel->setText(ZVWorkFormat::integerValue(type.percent) != 0 ? QStringLiteral("已完成%1%").arg(type.percent) : QString());
}

void ZVEnglishLearnTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double width = contentView()->width();
    m_photoView->setFrame({15, 15.5, 60, 60});
    m_titleLabel->setFrame({88, 14, width - 103, 22});
    m_typeLabel->setFrame({88, 38, width - 103, 18});
    m_numLabel->setFrame({88, 60, 120, 17});
    // The rate sits right-aligned in a 120-wide box ending 15 points from the right edge; on a
    // 375-wide row it spans 240 to 360.
    m_rateLabel->setFrame({width - 135, 60, 120, 17});
}
