/*
 * Builds one notification row's picture, title, two-line details and read button once, fills them
 * from a model each time the row is reused, and places them on every layout pass. The constructor
 * fixes the picture and the title's top-left corner. layoutSubviews works from those: it pins the
 * button to the right edge, stretches the title up to it, and gives the details the rest of the
 * row below the title.
 */
#include "ZVNotificationTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVShellImage.h"

ZVNotificationTableViewCell::ZVNotificationTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kReuseIdentifier))
{
    m_titleImageView = new ui::ImageView(ui::Rect(16, 18, 33, 33));
    m_titleImageView->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
    contentView()->addSubview(m_titleImageView);

    // The title starts 8 points right of the 33-point picture at x 16, so at x 57. layoutSubviews
    // reuses this x as the details' left edge.
    m_titleLabel = new ui::Label(ui::Rect(16 + 33 + 8, 18, 100, 15));
    m_titleLabel->setFont(ui::Font::systemFont(14));
    contentView()->addSubview(m_titleLabel);

    m_detailsLabel = new ui::Label();
    m_detailsLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#787878")));
    m_detailsLabel->setFont(ui::Font::systemFont(12));
    m_detailsLabel->setNumberOfLines(2);
    contentView()->addSubview(m_detailsLabel);

    const QColor grey = ZVColorFromHexString(QStringLiteral("#999999"));
    m_alreadyButton = new ui::Button(ui::Button::Type::System);
    m_alreadyButton->setTintColor(grey);
    m_alreadyButton->setTitle(QStringLiteral("标为已读"));
    m_alreadyButton->titleLabel()->setFont(ui::Font::systemFont(12));
    m_alreadyButton->setBorderWidth(1);
    m_alreadyButton->setBorderColor(grey);
    m_alreadyButton->setCornerRadius(4);
    contentView()->addSubview(m_alreadyButton);
}

void ZVNotificationTableViewCell::setModel(const std::shared_ptr<ZVNoticationModel>& model)
{
    m_model = model;
    // A null model empties both texts and passes an empty URL, with the default header picture as
    // the fallback.
    ZVShellImage::setImageWithURL(m_titleImageView, model ? model->img : QString(),
                                  QStringLiteral("menu_role_header_default"));
    m_titleLabel->setText(model ? model->title : QString());
    m_detailsLabel->setText(model ? model->content : QString());
}

void ZVNotificationTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const double left = m_titleLabel->frame().x();
    // On a 320-point-wide content view the button lands at x 320 - 18 - 58 = 244. The title's
    // width then becomes 244 - 4 - 57 = 183.
    m_alreadyButton->setFrame({b.width() - 18 - 58, 18, 58, 21});
    // The title takes the room up to the button (a fixed 100 points cut it with room beside),
    // and on a narrow list stops short of the button rather than running under it.
    m_titleLabel->setWidth(std::max(0.0, m_alreadyButton->frame().x() - 4 - left));
    const double top = m_titleLabel->frame().maxY();
    // The details start under the title, at 18 + 15 = 33. In a row of kRowHeight 100 they get 100
    // - 18 - 33 = 49 points. Both sizes are clamped at zero on a narrow or short row.
    m_detailsLabel->setFrame({left, top, std::max(0.0, b.width() - 18 - left), std::max(0.0, b.height() - 18 - top)});
}
