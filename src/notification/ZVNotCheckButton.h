#pragma once
#include "Geometry.h"

namespace ui {
class Button;
}

// The round check buttons of the recipient pickers: a one-point ring, the tick picture
// "notificationCenter_image_sure" when selected. The ring stands out from white and from the
// pickers' light grey headers (3:1) as the colleague picker's rings do, so that an empty circle
// is seen at once.
class ZVNotCheckButton {
public:
    static ui::Button* make(const ui::Rect& frame);
};
