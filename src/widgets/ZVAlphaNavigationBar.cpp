#include "ZVAlphaNavigationBar.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "ZVTouchArea.h"

ZVAlphaNavigationBar::ZVAlphaNavigationBar(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    m_backButton = new ui::Button(ui::Rect{12, 27, 30, 30}, ui::Button::Type::Custom);
    m_backButton->addTarget([this] { back(); }, ui::ControlEvent::TouchUpInside, this);
    addSubview(m_backButton);
    // As far around it as a title bar's back button reaches.
    ZVTouchArea::extend(m_backButton);

    m_titleLabel = new ui::Label();
    m_titleLabel->setTextColor(ui::colors::white());
    m_titleLabel->setFont(ui::Font::systemFont(19));
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_titleLabel);

    setBarType(0);
}

// Centred on the bar, on its bottom edge, 44 high, its right edge 80 points in from the
// bar's right edge: it spans x 80 to W − 80.
void ZVAlphaNavigationBar::layoutSubviews()
{
    const ui::Rect b = bounds();
    const double w = std::max(0.0, b.width() - 160);
    m_titleLabel->setFrame({(b.width() - w) / 2, b.height() - 44, w, 44});
}

void ZVAlphaNavigationBar::setText(const QString& text)
{
    m_text = text;
    m_titleLabel->setText(text);
}

void ZVAlphaNavigationBar::setBarType(unsigned barType)
{
    m_barType = barType;
    if (barType == 1) {
        setBackgroundColor(ui::colors::clear());
        m_backButton->setImage(ui::Image::named(QStringLiteral("navigationbar_back_deepgray")), ui::ControlState::Normal);
        m_titleLabel->setShadowColor(ui::colors::black());
    } else {
        setBackgroundColor(ui::colorFromRGB(252, 108, 38, 1.0));
        m_backButton->setImage(ui::Image::named(QStringLiteral("navigationbar_back")), ui::ControlState::Normal);
        m_titleLabel->setShadowColor(QColor());
    }
}

void ZVAlphaNavigationBar::back()
{
    if (m_delegate)
        m_delegate->navigationBarBack(this);
}
