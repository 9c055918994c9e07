#include "XFUploadProgressView.h"

#include "Dispatch.h"

#include <QPointer>
#include <cmath>

XFUploadProgressView::XFUploadProgressView(const QRectF& frame, QObject* parent)
    : QObject(parent)
    , m_frame(frame)
{
}

QString XFUploadProgressView::textForProgress(double progress)
{
    if (progress > 1)
        return QStringLiteral("100%");
    return QString::asprintf("%.f%%", progress * 100);
}

void XFUploadProgressView::setProgress(double progress)
{
    if (platform::dispatch::isMainThread()) {
        applyProgress(progress);
        return;
    }
    QPointer<XFUploadProgressView> self(this);
    platform::dispatch::main([self, progress] {
        if (self)
            self->applyProgress(progress);
    });
}

void XFUploadProgressView::setCountText(const QString& text)
{
    if (platform::dispatch::isMainThread()) {
        applyCount(text);
        return;
    }
    QPointer<XFUploadProgressView> self(this);
    platform::dispatch::main([self, text] {
        if (self)
            self->applyCount(text);
    });
}

void XFUploadProgressView::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    emit changed();
}

void XFUploadProgressView::applyProgress(double progress)
{
    const QString text = textForProgress(progress);
    m_fraction = std::clamp(progress, 0.0, 1.0);
    if (text == m_progressText)
        return;
    m_progressText = text;
    emit changed();
}

void XFUploadProgressView::applyCount(const QString& text)
{
    if (text == m_countText)
        return;
    m_countText = text;
    emit changed();
}
