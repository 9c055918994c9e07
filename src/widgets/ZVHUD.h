#pragma once
#include <QString>

namespace ui {
class HUDView;
class View;
} // namespace ui

// How screens report the course of their work: a busy message while a request runs, short
// success and error toasts afterwards. No view means the front-most window, for showing and
// hiding alike.
class ZVHUD {
public:
    // A toast stays long enough to be read: never less than this, longer for a long text.
    static constexpr double minimumToastDuration = 1.5;
    static constexpr double maximumToastDuration = 4.0;
    static double toastDuration(const QString& text);

    // A toast: the text with the named icon in place of the activity indicator; it hides itself
    // after toastDuration(text). It goes on the window of the view, so that it outlives the
    // screen that showed it (a push or pop often follows a success), and lets touches through:
    // it tells, and must not stop the user for the seconds it stays. A view that is in no window
    // (its screen left) gives its toast to the front-most window.
    static void show(const QString& text, const QString& icon, ui::View* view);
    static void showSuccess(const QString& text, ui::View* view);
    static void showError(const QString& text, ui::View* view);
    static void showSuccess(const QString& text);
    static void showError(const QString& text);
    // A success toast on the front-most window that tells of something the user did not just do
    // (a change found made by a check in the background): it waits until the toast shown there has
    // gone, which answers what the user did, rather than take its place before it can be read. A
    // text already waiting is not told twice.
    static void showSuccessWhenFree(const QString& text);

    // A busy message over a dimmed background; it stays until hidden. A view shows one at a
    // time: a message for a view that shows one already takes its place in the same veil, which
    // then stays until it has been hidden as often as a message was shown on it, showing again
    // the message shown before each hide.
    static ui::HUDView* showMessage(const QString& text, ui::View* view);
    static ui::HUDView* showMessage(const QString& text);

    // Hides the front-most HUD on the view; a view without one is left as it is. A busy message
    // still owed to an earlier caller stays up with that caller's text.
    static void hideHUDForView(ui::View* view);
    static void hideHUD();

private:
    static ui::View* targetView(ui::View* view);
};
