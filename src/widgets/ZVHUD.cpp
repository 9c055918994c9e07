#include "ZVHUD.h"

#include "HUDView.h"
#include "Image.h"
#include "ImageView.h"
#include "Window.h"

ui::View* ZVHUD::targetView(ui::View* view)
{
    if (view)
        return view;
    const auto windows = ui::Window::windows();
    return windows.isEmpty() ? nullptr : windows.last();
}

void ZVHUD::show(const QString& text, const QString& icon, ui::View* view)
{
    ui::View* target = targetView(view);
    if (!target)
        return;
    ui::HUDView* hud = ui::HUDView::showHUDAddedTo(target, true);
    hud->setLabelText(text);
    auto* iconView = new ui::ImageView(ui::Image::named(icon));
    iconView->sizeToFit();
    hud->setCustomView(iconView);
    hud->setMode(ui::HUDView::Mode::CustomView);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, toastDuration);
}

void ZVHUD::showSuccess(const QString& text, ui::View* view) { show(text, QStringLiteral("success.png"), view); }

void ZVHUD::showError(const QString& text, ui::View* view) { show(text, QStringLiteral("error.png"), view); }

void ZVHUD::showSuccess(const QString& text) { showSuccess(text, nullptr); }

void ZVHUD::showError(const QString& text) { showError(text, nullptr); }

ui::HUDView* ZVHUD::showMessage(const QString& text, ui::View* view)
{
    ui::View* target = targetView(view);
    if (!target)
        return nullptr;
    ui::HUDView* hud = ui::HUDView::showHUDAddedTo(target, true);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setDimBackground(true);
    return hud;
}

ui::HUDView* ZVHUD::showMessage(const QString& text) { return showMessage(text, nullptr); }

void ZVHUD::hideHUDForView(ui::View* view)
{
    ui::View* target = targetView(view);
    if (!target)
        return;
    if (ui::HUDView* hud = ui::HUDView::HUDForView(target)) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(true);
    }
}

void ZVHUD::hideHUD() { hideHUDForView(nullptr); }
