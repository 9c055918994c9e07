/*
 * Builds a grid square's layers once, back to front in the order they are added: picture, video
 * mark, translucent band, name and corner button. layoutSubviews sizes each layer from the cell's
 * current bounds. A tap on the corner button goes through onSelectButton, and prepareForReuse
 * clears it so a reused square never acts for the item it showed before.
 */
#include "ZVAccessoryTwoCollectionViewCell.h"

#include "Button.h"
#include "Color.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"

namespace {
constexpr double kAccessoryBandHeight = 24;
constexpr double kAccessoryMarkSide = 30;
} // namespace

ZVAccessoryTwoCollectionViewCell::ZVAccessoryTwoCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    contentView()->setBackgroundColor(QColor(0xf2, 0xf2, 0xf2));
    // Clipping keeps the aspect-fill picture from spilling past the square.
    contentView()->setClipsToBounds(true);
    m_imageView = new ui::ImageView();
    m_imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    contentView()->addSubview(m_imageView);
    m_videoImageView = new ui::ImageView(ui::Image::named(QStringLiteral("video_v_default_icon")));
    m_videoImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(m_videoImageView);
    m_bgView = new ui::View();
    // Black at alpha 110 of 255, so the picture still shows through the band behind the white
    // name.
    m_bgView->setBackgroundColor(QColor(0, 0, 0, 110));
    contentView()->addSubview(m_bgView);
    m_fileNameLabel = new ui::Label();
    m_fileNameLabel->setTextColor(ui::colors::white());
    // A lesson's resources all begin with the lesson's name; their ends and extensions tell
    // them apart, so a long name loses its middle.
    m_fileNameLabel->setLineBreakMode(ui::LineBreakMode::ByTruncatingMiddle);
    contentView()->addSubview(m_fileNameLabel);
    m_selectButton = new ui::Button(ui::Button::Type::Custom);
    m_selectButton->addTarget(
        [this] {
            // The closure may be empty before the cell is filled or after reuse; calling an empty
            // std::function would throw bad_function_call.
            if (onSelectButton)
                onSelectButton();
        },
        ui::ControlEvent::TouchUpInside, this);
    contentView()->addSubview(m_selectButton);
}

void ZVAccessoryTwoCollectionViewCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    // Dropping the closure also releases whatever the last filler captured in it.
    onSelectButton = nullptr;
}

void ZVAccessoryTwoCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const double w = contentView()->width(), h = contentView()->height();
    m_imageView->setFrame({0, 0, w, h});
    // The 36-point video mark is centred: in a 100-point square it sits at (32, 32).
    m_videoImageView->setFrame({(w - 36) / 2, (h - 36) / 2, 36, 36});
    m_bgView->setFrame({0, h - kAccessoryBandHeight, w, kAccessoryBandHeight});
    m_fileNameLabel->setFrame({4, h - kAccessoryBandHeight, w - 8, kAccessoryBandHeight});
    // The button is a 30-point square in the top-right corner, above the band.
    m_selectButton->setFrame({w - kAccessoryMarkSide, 0, kAccessoryMarkSide, kAccessoryMarkSide});
}
