#include "ZVTextField.h"

#include <QLineEdit>

ZVTextField::ZVTextField(const ui::Rect& frame) : ui::TextField(frame)
{
    // As on the phone, a row takes the keyboard only when touched, never because its window
    // came to the front.
    editor()->setFocusPolicy(Qt::ClickFocus);
}

ui::Rect ZVTextField::textRectForBounds(const ui::Rect& bounds) const
{
    return {bounds.x() + kInset, bounds.y(), std::max(0.0, bounds.width() - 2 * kInset), bounds.height()};
}

ui::Rect ZVTextField::editingRectForBounds(const ui::Rect& bounds) const { return textRectForBounds(bounds); }
