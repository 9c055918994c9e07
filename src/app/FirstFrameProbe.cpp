#include "FirstFrameProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

FirstFrameProbe::FirstFrameProbe(std::function<bool()> counts, QObject* parent)
    : QObject(parent), m_counts(std::move(counts))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() && m_counts()) {
        m_seen = true;
        // A paint event is one widget's part of a frame; the frame is on screen once the
        // repaint that sent it (and its flush) has returned to the event loop.
        QTimer::singleShot(0, [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        });
    }
    return QObject::eventFilter(watched, event);
}
