/*
 * Builds a custom button sized to its normal image, with a highlighted image and an optional tap
 * action tied to the target, and wraps the button in a bar button item.
 */
#include "ZVBarItems.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Image.h"

ui::BarButtonItem* ZVBarItems::itemWithImage(const QString& image, const QString& highImage, QObject* target,
                                             std::function<void()> action)
{
    auto* button = new ui::Button(ui::Button::Type::Custom);
    const ui::Image normal = ui::Image::named(image);
    button->setBackgroundImage(normal, ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::named(highImage), ui::ControlState::Highlighted);
    button->setSize(normal.size());
    // An empty action leaves the button with no target at all.
    if (action)
        button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside, target);
    return new ui::BarButtonItem(button);
}
