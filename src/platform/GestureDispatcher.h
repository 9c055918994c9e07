#pragma once
#include "Geometry.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QMouseEvent;

namespace ui {

class GestureRecognizer;

// Hands every touch to the gesture recognizers of the touched view and of its superviews
// before the view itself sees it, as the phone does. A control or text input keeps its taps:
// tap recognizers of views around it do not see touches that start on it.
class GestureDispatcher : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GestureDispatcher() = default;
    void begin(QWidget* target, QMouseEvent* e);
    QList<QPointer<GestureRecognizer>> m_active;
    QPointer<QWidget> m_target;
    int m_lastType = 0;
    quint64 m_lastStamp = 0;
    Point m_lastPoint;
};

} // namespace ui
