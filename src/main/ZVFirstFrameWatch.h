#pragma once
#include "Scheduler.h"

#include <QObject>
#include <functional>

class QWidget;

// Tells once that a window's first frame is on screen: two turns of the main loop after the
// first paint of any of its widgets (the repaint that sent it, flush included, has returned by
// the first). A window that is never painted (never shown) is taken as shown after
// kFallbackSeconds, so that what waits for it still happens.
class ZVFirstFrameWatch : public QObject {
    Q_OBJECT
public:
    static constexpr double kFallbackSeconds = 2;

    // `window` names the window to watch; it may be null until the window is made.
    ZVFirstFrameWatch(std::function<QWidget*()> window, std::function<void()> shown, QObject* parent = nullptr);
    ~ZVFirstFrameWatch() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fire();

    std::function<QWidget*()> m_window;
    std::function<void()> m_shown;
    bool m_painted = false;
    platform::Scheduler::TaskId m_fallback = 0;
};
