/*
 * Records every requested system sound id in a process-wide list. Then, only on a real display
 * platform, it beeps, or it shakes the key window for the vibrate id. The shake is a series of
 * scheduled sideways moves 0.04 s apart, ending at the window's starting position.
 */
#include "SystemSound.h"

#include "Scheduler.h"
#include "Window.h"

#include <QApplication>
#include <QPointer>

namespace platform {

namespace {
QList<unsigned>& history()
{
    static QList<unsigned> list;
    return list;
}

bool onScreen() { return QGuiApplication::platformName() != u"offscreen" && QGuiApplication::platformName() != u"minimal"; }

// A few quick steps sideways and back, on the scheduler.
void shake(ui::Window* window)
{
    if (!window || !window->isVisible())
        return;
    // If the window is destroyed before a step runs, the QPointer is null and that step skips the
    // move.
    QPointer<ui::Window> w(window);
    const QPoint home = window->pos();
    const int offsets[] = {6, -6, 4, -4, 0};
    double at = 0;
    for (int dx : offsets) {
        Scheduler::shared().after(at, [w, home, dx] {
            if (w)
                w->move(home + QPoint(dx, 0));
        });
        at += 0.04;
    }
}
} // namespace

void SystemSound::playSystemSound(unsigned soundId)
{
    // The id is recorded before the platform check, so offscreen test runs still see it in
    // played().
    history().append(soundId);
    if (!onScreen())
        return;
    if (soundId == kVibrate)
        shake(ui::Window::keyWindow());
    else
        QApplication::beep();
}

QList<unsigned> SystemSound::played() { return history(); }

void SystemSound::resetForTesting() { history().clear(); }

} // namespace platform
