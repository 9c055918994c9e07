/*
 * Builds the whole header in its constructor: the picture, a title and two buttons, placed at
 * fixed points from the given width, with the buttons running back and more when tapped.
 */
#include "ZVNotPageHeaderView.h"

#include "Button.h"
#include "Label.h"
#include "ZVTouchArea.h"

ZVNotPageHeaderView::ZVNotPageHeaderView(double width, const QString& title, std::function<void()> back, std::function<void()> more)
    : ui::ImageView(ui::Rect(0, 0, width, kHeight))
{
    setImageNamed(QStringLiteral("notificationCenter_image_family"));
    // Turned on so that the buttons inside the picture can be tapped.
    setUserInteractionEnabled(true);

    // Centred by its fixed width of 100: a width of 375 puts it at x 137.5.
    m_titleLabel = new ui::Label(ui::Rect(width / 2 - 50, 20, 100, 30));
    m_titleLabel->setText(title);
    m_titleLabel->setTextColor(QColor(255, 255, 255));
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_titleLabel);

    m_backButton = new ui::Button(ui::Rect(15, 25, 20, 20));
    m_backButton->setBackgroundImage(ui::Image::named(QStringLiteral("navigationbar_back")));
    m_backButton->addTarget(std::move(back), ui::ControlEvent::TouchUpInside, this);
    addSubview(m_backButton);

    // For a width of 375 the button starts at x 330 and, 25 wide, ends 20 points short of the
    // edge.
    m_moreButton = new ui::Button(ui::Rect(width - 45, 30, 25, 5));
    m_moreButton->setBackgroundImage(ui::Image::named(QStringLiteral("notificationCenter_image_more")));
    m_moreButton->addTarget(std::move(more), ui::ControlEvent::TouchUpInside, this);
    addSubview(m_moreButton);

    // Drawn small, they answer a finger as far around them as a title bar's buttons do.
    ZVTouchArea::extend(m_backButton);
    ZVTouchArea::extend(m_moreButton);
}
