/*
 * Builds a round check button with a grey ring that shows the tick picture only when selected.
 */
#include "ZVNotCheckButton.h"

#include "Button.h"
#include "Image.h"
#include "ZVCommonFunctions.h"

ui::Button* ZVNotCheckButton::make(const ui::Rect& frame)
{
    auto* button = new ui::Button(frame, ui::Button::Type::Custom);
    button->setBorderWidth(1);
    button->setBorderColor(ZVColorFromHexString(QStringLiteral("#666666")));
    // Half the width as radius makes a square frame round, e.g. 24 wide gives radius 12.
    button->setCornerRadius(frame.width() / 2);
    button->setClipsToBounds(true);
    button->setImage(ui::Image::named(QStringLiteral("notificationCenter_image_sure")), ui::ControlState::Selected);
    return button;
}
