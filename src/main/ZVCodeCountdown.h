#pragma once
#include "RefCounted.h"

#include <QString>

namespace ui {
class Button;
class ViewController;
} // namespace ui

// The once-a-second countdown of the code and mail buttons: "NN秒后获取" from the first number
// down to "01", then the resting title again. The screen is held until the count ends, so a
// count started on a screen the user has left still finishes by itself.
class ZVCodeCountdown {
public:
    enum class Look {
        // Ignores touches and turns pale while counting (the SMS-code and reset-mail buttons).
        Pale,
        // Disabled while counting, colours unchanged (the verification-mail button).
        Disabled,
    };
    static void start(ui::Button* button, int seconds, const QString& restingTitle, Look look,
                      ui::Strong<ui::ViewController> holder);
    // "59秒后获取" for 59; the number modulo 60 in two digits.
    static QString titleFor(int counter);
};
