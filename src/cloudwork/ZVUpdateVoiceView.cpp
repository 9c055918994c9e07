/*
 * Builds a view that holds a single voice button, drawn with the workmanager_image_voice
 * background image.
 */
#include "ZVUpdateVoiceView.h"

#include "Button.h"
#include "Image.h"

ZVUpdateVoiceView::ZVUpdateVoiceView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    // An 80-by-80 custom button, 15 in from the left and 17 down.
    m_voiceButton = new ui::Button({15, 17, 80, 80}, ui::Button::Type::Custom);
    m_voiceButton->setBackgroundImage(ui::Image::named(QStringLiteral("workmanager_image_voice")));
    addSubview(m_voiceButton);
}
