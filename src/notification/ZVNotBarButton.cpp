/*
 * Builds a custom 30 × 30 button with a white 15-point title, wrapped as a bar item.
 */
#include "ZVNotBarButton.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"

ui::BarButtonItem* ZVNotBarButton::make(const QString& title, std::function<void()> action, QObject* context)
{
    auto* button = new ui::Button(ui::Rect(0, 0, 30, 30), ui::Button::Type::Custom);
    button->setTitle(title);
    button->setTitleColor(QColor(255, 255, 255));
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    // The action runs on touch-up inside, with context passed to addTarget.
    button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside, context);
    return new ui::BarButtonItem(button);
}
