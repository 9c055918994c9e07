#include "ZVFirstFrameWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

ZVFirstFrameWatch::ZVFirstFrameWatch(std::function<QWidget*()> window, std::function<void()> shown, QObject* parent)
    : QObject(parent), m_window(std::move(window)), m_shown(std::move(shown))
{
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(kFallbackMs, this, [this] { fire(); });
}

ZVFirstFrameWatch::~ZVFirstFrameWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ZVFirstFrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
        QWidget* window = m_window ? m_window() : nullptr;
        if (window && static_cast<QWidget*>(watched)->window() == window) {
            m_painted = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { fire(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ZVFirstFrameWatch::fire()
{
    if (!m_shown)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    const auto shown = std::exchange(m_shown, {});
    shown();
}
