#pragma once
#include "ZVWorkTextView.h"

// The typed answer of the spoken-English hand-in: the same answer box with its placeholder.
class ZVTextView : public ZVWorkTextView {
    Q_OBJECT
public:
    explicit ZVTextView(const ui::Rect& frame = {}, QWidget* parent = nullptr);
};
