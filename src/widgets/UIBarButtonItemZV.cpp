#include "UIBarButtonItemZV.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Image.h"

namespace {
// A name the app has no picture for gives no image (and so a button of size zero), not the
// catalogue's neutral placeholder.
ui::Image namedOrNull(const QString& name)
{
    return ui::Image::hasNamed(name) ? ui::Image::named(name) : ui::Image();
}
} // namespace

ui::BarButtonItem* UIBarButtonItemZV::itemWithImage(const QString& image, const QString& highImage, QObject* target,
                                                    std::function<void()> action)
{
    auto* button = new ui::Button(ui::Button::Type::Custom);
    const ui::Image normal = namedOrNull(image);
    button->setBackgroundImage(normal, ui::ControlState::Normal);
    button->setBackgroundImage(namedOrNull(highImage), ui::ControlState::Highlighted);
    button->setSize(normal.size());
    if (action)
        button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside, target);
    return new ui::BarButtonItem(button);
}
