#include "ZVTextField.h"

ZVTextField::ZVTextField(const ui::Rect& frame) : ui::TextField(frame) {}

ui::Rect ZVTextField::textRectForBounds(const ui::Rect& bounds) const
{
    return {bounds.x() + kInset, bounds.y(), std::max(0.0, bounds.width() - 2 * kInset), bounds.height()};
}

ui::Rect ZVTextField::editingRectForBounds(const ui::Rect& bounds) const { return textRectForBounds(bounds); }
