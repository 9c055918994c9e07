/*
 * Draws one list row as a white rounded box holding a title, a pass mark and a load button. The
 * constructor builds every view once; setDownType and setPass only restyle them, and
 * layoutSubviews places them from the content width each time the row is laid out. setDownType
 * keeps the load button's static image, its animation and the title colour in step: grey title
 * with a still or animating download image, or dark title with the go image. Calls from the table
 * set these per row as it is reused.
 */
#include "ZVEnglishTypeTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"

namespace {

// Base name of the download image; the same name with 1 to 4 appended names the four frames of the
// loading animation.
const QString kTypeDownloadImage = QStringLiteral("cloudLearn_english_type_download");

} // namespace

ZVEnglishTypeTableViewCell::ZVEnglishTypeTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    setBackgroundColor(QColor(0, 0, 0, 0));
    contentView()->setBackgroundColor(QColor(0, 0, 0, 0));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    m_baseView = new ui::View();
    m_baseView->setBackgroundColor(QColor(255, 255, 255));
    ZVCommonMethod::addLayer(m_baseView, 1, ZVColorFromHexString(QStringLiteral("#bababa")), 4);
    m_baseView->setUserInteractionEnabled(false);
    contentView()->addSubview(m_baseView);

    m_titleLabel = new ui::Label();
    m_titleLabel->setFont(ui::Font::systemFont(16));
    m_baseView->addSubview(m_titleLabel);

    m_passButton = new ui::Button();
    m_passButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_type_pass")));
    m_passButton->setHidden(true);
    m_baseView->addSubview(m_passButton);

    m_loadButton = new ui::Button();
    QList<ui::Image> frames;
    for (int i = 1; i <= 4; ++i)
        frames << ui::Image::named(kTypeDownloadImage + QString::asprintf("%d", i));
    m_loadButton->imageView()->setAnimationImages(frames);
    m_loadButton->imageView()->setAnimationDuration(kLoadingCycle);
    m_loadButton->imageView()->setAnimationRepeatCount(0);
    m_baseView->addSubview(m_loadButton);

    // m_downType already starts at 0, but the title colour and load image are only ever set in
    // setDownType, so this call gives a fresh row its not-stored look.
    setDownType(0);
}

void ZVEnglishTypeTableViewCell::setDownType(quint64 downType)
{
    // An unknown value returns before the store at the end, so the row keeps both its look and its
    // previous downType.
    switch (downType) {
    case 0:
        m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
        m_loadButton->imageView()->stopAnimating();
        m_loadButton->setImage(ui::Image::named(kTypeDownloadImage));
        break;
    case 1:
        m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
        m_loadButton->setImage(ui::Image::named(kTypeDownloadImage));
        m_loadButton->imageView()->startAnimating();
        break;
    case 2:
        m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
        m_loadButton->imageView()->stopAnimating();
        m_loadButton->setImage(ui::Image::named(QStringLiteral("cloudLearn_english_type_go")));
        break;
    default:
        return;
    }
    m_downType = downType;
}

void ZVEnglishTypeTableViewCell::setPass(bool pass)
{
    m_pass = pass;
    m_passButton->setHidden(!pass);
}

void ZVEnglishTypeTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // Rows follow each other with a 9-point gap below each box.
    const double width = contentView()->width() - 20;
    // With a content width of 375 the box is 355 wide at x 10 and 82 tall (91 minus the 9-point
    // gap). In box coordinates the title runs from 15 to 260, the pass mark sits at 270 and the
    // load button at 310, both 30 square at y 26, which centres them in the 82-point height.
    m_baseView->setFrame({10, 0, width, kHeight - 9});
    m_titleLabel->setFrame({15, 0, width - 110, kHeight - 9});
    m_passButton->setFrame({width - 85, 26, 30, 30});
    m_loadButton->setFrame({width - 45, 26, 30, 30});
}
