#pragma once
#include <QString>

namespace ui {
class HUDView;
class View;
} // namespace ui

// The shell's busy messages and toasts, in one place so that they look like every other
// screen's (no view: the front-most window).
class ZVShellHUD {
public:
    static ui::HUDView* showMessage(const QString& text, ui::View* view = nullptr);
    static void hideHUDForView(ui::View* view = nullptr);
    static void showError(const QString& text, ui::View* view = nullptr);
    static void showSuccess(const QString& text, ui::View* view = nullptr);
};
