/*
 * Calls the callback once, after the watched window is first painted or after the fallback delay,
 * whichever comes first. The constructor installs an application-wide filter and schedules the
 * fallback. The filter waits for a Paint on any widget of the window, then removes itself and
 * calls fire two zero timers later. fire empties m_shown before calling it, so any later call
 * returns at once.
 */
#include "ZVFirstFrameWatch.h"

#include "Scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

ZVFirstFrameWatch::ZVFirstFrameWatch(std::function<QWidget*()> window, std::function<void()> shown, QObject* parent)
    : QObject(parent), m_window(std::move(window)), m_shown(std::move(shown))
{
    // Filters every object's events, because the window may not exist yet.
    QCoreApplication::instance()->installEventFilter(this);
    m_fallback = platform::Scheduler::shared().after(kFallbackSeconds, [this] {
        // Cleared before fire runs, so fire does not cancel the task that is already running.
        m_fallback = 0;
        fire();
    });
}

ZVFirstFrameWatch::~ZVFirstFrameWatch()
{
    if (m_fallback)
        platform::Scheduler::shared().cancel(m_fallback);
    // Checks for the application, which may already be gone when the watch is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ZVFirstFrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
        QWidget* window = m_window ? m_window() : nullptr;
        // Any widget counts, since its top-level window is compared. While m_window yields null,
        // paints are ignored.
        if (window && static_cast<QWidget*>(watched)->window() == window) {
            m_painted = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // The first turn ends the frame; whatever else that paint set off for the next
            // turn (a snapshot, a probe) goes before the jobs.
            QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { fire(); }); });
        }
    }
    // The event is never consumed, so the widget still paints.
    return QObject::eventFilter(watched, event);
}

void ZVFirstFrameWatch::fire()
{
    if (!m_shown)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_fallback)
        platform::Scheduler::shared().cancel(m_fallback);
    m_fallback = 0;
    const auto shown = std::exchange(m_shown, {});
    shown();
}
