/*
 * Mirrors a progress view onto a plain child widget of the screen. A resize filter keeps the
 * widget sized to the screen. The widget is shown only while the progress view is, repainted
 * whenever that view reports a change, and deleted once that view is destroyed. It paints the box
 * itself from the progress view's frame and texts rather than showing that view's labels.
 */
#include "XFUploadOverlayWidget.h"
#include "XFUploadProgressView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>

XFUploadOverlayWidget::XFUploadOverlayWidget(XFUploadProgressView* progress, QWidget* screen)
    : QWidget(screen)
    , m_progress(progress)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(screen ? screen->rect() : QRect());
    if (screen)
        screen->installEventFilter(this);
    if (progress) {
        connect(progress, &XFUploadProgressView::changed, this, &XFUploadOverlayWidget::follow);
        connect(progress, &QObject::destroyed, this, &QObject::deleteLater);
    }
    // Sets visibility from the current state, since changed only fires on later updates.
    follow();
    raise();
}

void XFUploadOverlayWidget::follow()
{
    setVisible(m_progress && !m_progress->isHidden());
    update();
}

bool XFUploadOverlayWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Returning the base result lets the resize still reach the screen itself.
    return QWidget::eventFilter(watched, event);
}

void XFUploadOverlayWidget::paintEvent(QPaintEvent*)
{
    if (!m_progress)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = m_progress->frame();
    QPainterPath rounded;
    rounded.addRoundedRect(box, XFUploadProgressView::kCornerRadius, XFUploadProgressView::kCornerRadius);
    p.fillPath(rounded, QColor(0, 0, 0, int(255 * XFUploadProgressView::kBackgroundAlpha)));
    p.setClipPath(rounded);
    QFont font = p.font();
    // The same pixel size as the progress view's labels.
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(Qt::white);
    // The three label frames are relative to the box, so each is moved by the box's top-left
    // corner.
    const QPointF o = box.topLeft();
    p.drawText(XFUploadProgressView::titleFrame().translated(o), Qt::AlignRight | Qt::AlignVCenter, m_progress->titleText());
    p.drawText(XFUploadProgressView::progressFrame().translated(o), Qt::AlignCenter, m_progress->progressText());
    p.drawText(XFUploadProgressView::countFrame().translated(o), Qt::AlignLeft | Qt::AlignVCenter, m_progress->countText());
}

// These events are accepted so that they do not pass on to the screen beneath.
void XFUploadOverlayWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }
void XFUploadOverlayWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void XFUploadOverlayWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void XFUploadOverlayWidget::wheelEvent(QWheelEvent* event) { event->accept(); }
