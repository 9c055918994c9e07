/*
 * Builds the dark rounded overlay from three white labels and keeps them in step with the upload.
 * setProgress and setCountText may run on any thread; off the main thread they post their change
 * to the main queue. There, applyProgress and applyCount update the labels and emit changed only
 * when a shown text differs.
 */
#include "XFUploadProgressView.h"

#include "Dispatch.h"
#include "Font.h"

#include <QPointer>
#include <algorithm>

namespace {

ui::Label* whiteLabel(const ui::Rect& frame, const QString& text, ui::TextAlignment alignment, QWidget* parent)
{
    auto* label = new ui::Label(frame, parent);
    label->setFont(ui::Font::systemFont(XFUploadProgressView::kFontSize));
    label->setTextColor(QColor(255, 255, 255));
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

} // namespace

XFUploadProgressView::XFUploadProgressView(const ui::Rect& frame, QWidget* parent)
    : ui::View(frame, parent)
{
    setBackgroundColor(QColor(0, 0, 0, int(255 * kBackgroundAlpha)));
    setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
    // The caption (x 0 to 80) and the count (x 80 to 125) share the row at y 50 and read as one
    // line; the percentage sits above them across the full width.
    m_captionLabel = whiteLabel({0, 50, 80, 25}, captionForProgress(0), ui::TextAlignment::Right, this);
    m_progressLabel = whiteLabel({0, 25, 125, 25}, QStringLiteral("0%"), ui::TextAlignment::Center, this);
    m_countLabel = whiteLabel({80, 50, 45, 25}, QStringLiteral("1/1"), ui::TextAlignment::Left, this);
}

ui::Rect XFUploadProgressView::centredIn(const ui::Rect& bounds)
{
    // For example, bounds of 375 by 667 give x = (375 − 125) / 2 = 125 and y = (667 − 98) / 2 =
    // 284.5.
    return {(bounds.width() - kWidth) / 2, (bounds.height() - kHeight) / 2, kWidth, kHeight};
}

QString XFUploadProgressView::textForProgress(double progress)
{
    if (progress > 1)
        return QStringLiteral("100%");
    // %.f rounds to a whole number: 0.994 shows as 99% and 0.996 as 100%.
    return QString::asprintf("%.f%%", progress * 100);
}

// The caption follows the shown text, not the fraction: 0.996 already reads 100% and so gets the
// waiting caption.
QString XFUploadProgressView::captionForProgress(double progress)
{
    // Whenever the percentage reads 100.
    return textForProgress(progress) == u"100%" ? QStringLiteral("等待确认...") : QStringLiteral("上传中...");
}

void XFUploadProgressView::setProgress(double progress)
{
    if (platform::dispatch::isMainThread()) {
        applyProgress(progress);
        return;
    }
    // The guard skips the change when the view is destroyed before the queued call runs.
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

void XFUploadProgressView::applyProgress(double progress)
{
    const QString text = textForProgress(progress);
    const QString caption = captionForProgress(progress);
    // The fraction is stored even when the texts stay the same, so progressFraction stays exact
    // while the overlay redraws only once per whole percent.
    m_fraction = std::clamp(progress, 0.0, 1.0);
    if (text == m_progressLabel->text() && caption == m_captionLabel->text())
        return;
    m_progressLabel->setText(text);
    m_captionLabel->setText(caption);
    emit changed();
}

void XFUploadProgressView::applyCount(const QString& text)
{
    if (text == m_countLabel->text())
        return;
    m_countLabel->setText(text);
    emit changed();
}
