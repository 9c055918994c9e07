/*
 * Shows HUD overlays through ui::HUDView; a null target view falls back to the last window in
 * ui::Window::windows(). showMessage leaves a dimmed HUD up and returns it for the caller to hide.
 * showError and showSuccess share one text-only toast that hides after 0.7 and removes itself.
 * With no view and no window, each call does nothing and showMessage returns nullptr.
 */
#include "ZVShellHUD.h"

#include "HUDView.h"
#include "Label.h"
#include "Window.h"

namespace {
ui::View* target(ui::View* view)
{
    if (view)
        return view;
    const auto windows = ui::Window::windows();
    // An empty window list yields nullptr, which every caller checks.
    return windows.isEmpty() ? nullptr : windows.last();
}

void toast(const QString& text, ui::View* view)
{
    ui::View* v = target(view);
    if (!v)
        return;
    auto* hud = ui::HUDView::showHUDAddedTo(v, true);
    hud->setMode(ui::HUDView::Mode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, 0.7);
}
} // namespace

ui::HUDView* ZVShellHUD::showMessage(const QString& text, ui::View* view)
{
    ui::View* v = target(view);
    if (!v)
        return nullptr;
    auto* hud = ui::HUDView::showHUDAddedTo(v, true);
    hud->setLabelText(text);
    hud->setDimBackground(true);
    hud->setRemoveFromSuperViewOnHide(true);
    return hud;
}

void ZVShellHUD::hideHUDForView(ui::View* view)
{
    if (ui::View* v = target(view))
        ui::HUDView::hideHUDForView(v, true);
}

void ZVShellHUD::showError(const QString& text, ui::View* view) { toast(text, view); }

void ZVShellHUD::showSuccess(const QString& text, ui::View* view) { toast(text, view); }
