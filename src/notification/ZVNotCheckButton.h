#pragma once
#include "Geometry.h"

#include <QString>

namespace ui {
class Button;
}

// The round check buttons of the recipient pickers: a one-point ring of the given colour, the
// tick picture "notificationCenter_image_sure" when selected. The default ring stands out from
// white and from the pickers' light grey headers (3:1) as the colleague picker's rings do, so
// that an empty circle is seen at once.
class ZVNotCheckButton {
public:
    static ui::Button* make(const ui::Rect& frame, const QString& ringColor = QStringLiteral("#666666"));
};
