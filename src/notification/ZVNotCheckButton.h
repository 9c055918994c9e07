#pragma once
#include "Geometry.h"

#include <QString>

namespace ui {
class Button;
}

// The round check buttons of the recipient pickers: a thin ring of the given colour, the tick
// picture "notificationCenter_image_sure" when selected.
class ZVNotCheckButton {
public:
    static ui::Button* make(const ui::Rect& frame, const QString& ringColor = QStringLiteral("#e1e1e5"));
};
