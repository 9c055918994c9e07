#include "ZVHUD.h"

#include "HUDView.h"
#include "Image.h"
#include "ImageView.h"
#include "Window.h"

#include <algorithm>

namespace {
const char* const kToastProperty = "zvToast";
} // namespace

ui::View* ZVHUD::targetView(ui::View* view)
{
    if (view)
        return view;
    const auto windows = ui::Window::windows();
    return windows.isEmpty() ? nullptr : windows.last();
}

double ZVHUD::toastDuration(const QString& text)
{
    // About a tenth of a second per character read, on top of the time to notice the toast.
    return std::clamp(0.5 + 0.1 * double(text.size()), minimumToastDuration, maximumToastDuration);
}

void ZVHUD::show(const QString& text, const QString& icon, ui::View* view)
{
    ui::View* target = targetView(view);
    if (!target)
        return;
    if (ui::Window* window = target->window())
        target = window;
    // A newer toast takes the place of one still shown: they would be drawn over each other.
    for (ui::HUDView* earlier : ui::HUDView::allHUDsForView(target))
        if (earlier->property(kToastProperty).toBool())
            earlier->hide(false);
    ui::HUDView* hud = ui::HUDView::showHUDAddedTo(target, true);
    hud->setLabelText(text);
    auto* iconView = new ui::ImageView(ui::Image::named(icon));
    iconView->sizeToFit();
    hud->setCustomView(iconView);
    hud->setMode(ui::HUDView::Mode::CustomView);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setUserInteractionEnabled(false);
    hud->setProperty(kToastProperty, true);
    hud->hide(true, toastDuration(text));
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
