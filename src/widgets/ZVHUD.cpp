#include "ZVHUD.h"

#include "HUDView.h"
#include "Image.h"
#include "ImageView.h"
#include "Window.h"
#include "Dispatch.h"

#include <algorithm>
#include <utility>

namespace {
const char* const kToastProperty = "zvToast";
// The texts of the busy messages a veil stands for, the one shown last: each hide takes one off.
const char* const kBusyTextsProperty = "zvBusyTexts";

bool isBusyMessage(const ui::HUDView* hud) { return hud->property(kBusyTextsProperty).isValid(); }

// The veil of the view's busy messages, also one still fading out.
ui::HUDView* busyMessageOn(ui::View* view)
{
    const auto subviews = view->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto* hud = qobject_cast<ui::HUDView*>(*it); hud && isBusyMessage(hud))
            return hud;
    return nullptr;
}

// The toast the window shows now, if any (not one fading out).
ui::HUDView* toastOn(ui::View* window)
{
    for (ui::HUDView* hud : ui::HUDView::visibleHUDs(window))
        if (hud->property(kToastProperty).toBool())
            return hud;
    return nullptr;
}

// How often a text waiting for the front-most window to be free of toasts looks again.
constexpr double kWhenFreeLook = 0.25;

// The texts waiting for the front-most window to be free of toasts, the earliest first.
QStringList& waitingToasts()
{
    static QStringList texts;
    return texts;
}
} // namespace

void ZVHUD::showSuccessWhenFree(const QString& text)
{
    if (!text.isEmpty() && !waitingToasts().contains(text))
        waitingToasts().append(text);
    static bool looking = false;
    while (!waitingToasts().isEmpty()) {
        ui::View* window = targetView(nullptr);
        if (!window) {
            waitingToasts().clear();
            return;
        }
        if (toastOn(window)) {
            // Whatever ends it (its time, a newer toast, the window going) is seen at the next look.
            if (!std::exchange(looking, true))
                platform::dispatch::after(kWhenFreeLook, [] {
                    looking = false;
                    showSuccessWhenFree(QString());
                });
            return;
        }
        showSuccess(waitingToasts().takeFirst());
    }
}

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
    // A view no window shows any more belongs to a screen the user has left (one kept alive
    // until its change is answered): its toast goes to the front-most window, where the user
    // is now, rather than onto a view nobody sees.
    ui::View* target = view && view->window() ? view->window() : targetView(nullptr);
    if (!target)
        return;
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
    // A second veil over the first would darken the screen twice and draw one box over the
    // other. The one there takes the new text, and is owed one more hide: the caller of the
    // earlier message, still at work, hides it too, and the screen must stay covered until both
    // are done.
    if (ui::HUDView* hud = busyMessageOn(target)) {
        QStringList texts = hud->isShowing() ? hud->property(kBusyTextsProperty).toStringList() : QStringList();
        texts.append(text);
        hud->setProperty(kBusyTextsProperty, texts);
        hud->setLabelText(text);
        hud->setRemoveFromSuperViewOnHide(true);
        // One on its way out comes back from where its fade has got to.
        if (!hud->isShowing())
            hud->show(true);
        // Over whatever came on the view since, as a new one would be.
        target->bringSubviewToFront(hud);
        return hud;
    }
    ui::HUDView* hud = ui::HUDView::showHUDAddedTo(target, true);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setDimBackground(true);
    hud->setProperty(kBusyTextsProperty, QStringList{text});
    return hud;
}

ui::HUDView* ZVHUD::showMessage(const QString& text) { return showMessage(text, nullptr); }

void ZVHUD::hideHUDForView(ui::View* view)
{
    ui::View* target = targetView(view);
    if (!target)
        return;
    if (ui::HUDView* hud = ui::HUDView::HUDForView(target)) {
        if (isBusyMessage(hud)) {
            QStringList texts = hud->property(kBusyTextsProperty).toStringList();
            if (!texts.isEmpty())
                texts.removeLast();
            hud->setProperty(kBusyTextsProperty, texts);
            if (!texts.isEmpty()) {
                hud->setLabelText(texts.last());
                return;
            }
        }
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(true);
    }
}

void ZVHUD::hideHUD() { hideHUDForView(nullptr); }
