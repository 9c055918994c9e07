#pragma once
#include "TextField.h"

// The text field of the sign-in and set-up rows: text 10 points in from either side.
class ZVTextField : public ui::TextField {
    Q_OBJECT
public:
    static constexpr double kInset = 10;
    explicit ZVTextField(const ui::Rect& frame = {});
    ui::Rect textRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect editingRectForBounds(const ui::Rect& bounds) const override;
};
