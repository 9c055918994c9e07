#pragma once
#include "Geometry.h"
#include "RefCounted.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace ui {
class AlertController;
class BarButtonItem;
class NavigationController;
class TextField;
class TextView;
class View;
class ViewController;
class Window;
} // namespace ui

namespace zvtest {

// Drives screens as a user would: a phone-sized window with a root screen, real mouse and key
// events at the views' window coordinates (so hidden, transparent, disabled and covered views
// really take no taps), what is on screen read back, and PNGs of the window to look at.
class ScreenHarness {
public:
    // Sets the platform screen to that size and makes a window of it.
    explicit ScreenHarness(ui::Size screen = {320, 568});
    ~ScreenHarness();

    ui::Window* window() const { return m_window; }
    // Makes the screen the window's root, shows the window and lets the screen appear.
    void open(ui::ViewController* vc);
    // The same inside a new navigation stack; returns the stack.
    ui::NavigationController* openInNavigation(ui::ViewController* vc);

    // A tap at the centre of the view (or at a point in window coordinates). True when the
    // point lies inside the window.
    bool tap(const ui::View* view);
    bool tapAt(ui::Point windowPoint);
    // A press held for the seconds given (virtual clock), then released.
    void longPress(const ui::View* view, double seconds);
    // A drag in window coordinates, in steps.
    void drag(ui::Point from, ui::Point to, int steps = 8);
    // Taps the view of a bar item in the navigation bar shown now.
    bool tapBarItem(ui::BarButtonItem* item);
    // Taps the back button of the stack shown now; false when there is none.
    bool tapBack(ui::NavigationController* nav);
    // Taps the field and types the text, one key event per character with the character as
    // its text, so Chinese can be typed (the field's delegate sees each key).
    void typeText(ui::TextField* field, const QString& text);
    void typeText(ui::TextView* view, const QString& text);
    void pressReturn(ui::TextField* field);
    void pressBackspace(ui::TextField* field, int times = 1);

    // Views on screen showing exactly that text (labels, button titles, field texts), front-most last.
    QList<ui::View*> findViewsWithText(const QString& text) const;
    ui::View* findViewWithText(const QString& text) const;   // front-most, or nullptr
    bool hasText(const QString& text) const { return findViewWithText(text) != nullptr; }
    // Every text shown on screen, back to front.
    QStringList visibleTexts() const;

    // The text of the front-most HUD shown now ("" when none), and of all of them.
    QString hudText() const;
    QStringList hudTexts() const;
    // The alert or action sheet on screen, and a tap on one of its buttons by title.
    ui::AlertController* visibleAlert() const;
    bool tapAlertAction(const QString& title);

    // Moves the virtual clock, then lets layout and drawing run.
    void advance(double seconds);
    void settle();

    // What the window shows now, as the screen grabs it: the last painted pixels, which keep
    // whatever was not repainted, where a fresh render of the views (window()->grab()) would
    // paint everything anew.
    QImage shownImage();

    // Saves a PNG of the window under the screenshot folder ($ZARVO_SCREENSHOT_DIR, default
    // build/screenshots) and returns its path.
    QString screenshot(const QString& name);
    static QString screenshotDir();

private:
    ui::Window* m_window;
    ui::Strong<ui::View> m_keep;
};

// Where a text view's first character starts, in window points: where the typed text begins.
double textStartInWindow(const ui::TextView* view);

} // namespace zvtest
