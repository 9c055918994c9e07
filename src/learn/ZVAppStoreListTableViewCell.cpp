/*
 * Builds and lays out one app-centre row. The constructor adds an icon, two labels and a hidden
 * open button to the content view, and setStoreInfo fills them from one store entry.
 * showOpenButton reveals the button and widens the right margin that layoutSubviews keeps clear of
 * the labels. Every layout pass works from the content view's current size.
 */
#include "ZVAppStoreListTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "WebImage.h"
#include "ZVCommonFunctions.h"
#include "ZVLearnTable.h"

ZVAppStoreListTableViewCell::ZVAppStoreListTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    m_photoView = new ui::ImageView();
    m_photoView->setCornerRadius(4);
    m_photoView->setClipsToBounds(true);
    contentView()->addSubview(m_photoView);
    m_titleLabel = ZVLearnTable::addLabel(contentView(), 16, QStringLiteral("#333333"));
    m_detailLabel = ZVLearnTable::addLabel(contentView(), 13, QStringLiteral("#999999"));
    m_openButton = new ui::Button();
    m_openButton->setTitle(QStringLiteral("打开"));
    m_openButton->titleLabel()->setFont(ui::Font::systemFont(14));
    m_openButton->setHidden(true);
    contentView()->addSubview(m_openButton);
}

void ZVAppStoreListTableViewCell::setStoreInfo(const std::shared_ptr<ZVStoreInfo>& storeInfo)
{
    // A null entry is read as a default-constructed ZVStoreInfo, so a reused row is still
    // overwritten and never keeps an earlier app's values.
    const ZVStoreInfo info = storeInfo ? *storeInfo : ZVStoreInfo();
    ui::WebImage::setImageWithURL(m_photoView, info.applyIcon, ui::Image::named(QStringLiteral("zarvo_app_default_icon")));
    m_titleLabel->setText(info.storeName);
    m_detailLabel->setText(info.title);
}

void ZVAppStoreListTableViewCell::showOpenButton()
{
    const QColor orange = ZVColorFromHexString(QStringLiteral("#fc6c26"));
    m_openButton->setHidden(false);
    m_openButton->setTitleColor(orange);
    m_openButton->setBorderColor(orange);
    m_openButton->setBorderWidth(1);
    m_openButton->setCornerRadius(2);
    // The labels now stop 60 points short of the right edge instead of 15, which clears the
    // 48-wide button placed at W - 60. setNeedsLayout applies this on the next pass.
    m_bottomRightLayout = 60;
    setNeedsLayout();
}

void ZVAppStoreListTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double W = contentView()->width();
    const double H = contentView()->height();
    m_photoView->setFrame(ui::Rect(15, (H - 56) / 2, 56, 56));
    // Labels start at 83 (15 margin + 56 icon + 12 gap). For example, W = 375 gives 277 wide, or
    // 232 with the button shown. The width is clamped at zero for very narrow rows.
    const double labelsWidth = std::max(0.0, W - 83 - m_bottomRightLayout);
    // Both labels sit around the middle: at the 86-point row height, the title spans 19 to 41 and
    // the detail spans 47 to 65.
    m_titleLabel->setFrame(ui::Rect(83, H / 2 - 24, labelsWidth, 22));
    m_detailLabel->setFrame(ui::Rect(83, H / 2 + 4, labelsWidth, 18));
    m_openButton->setFrame(ui::Rect(W - 60, (H - 26) / 2, 48, 26));
}
