/*
 * Paints an image, or the current animation frame, placed by a content mode. displayedImage picks
 * what is shown. Animation runs as a chain of one-shot Scheduler tasks: each task advances m_frame
 * and schedules the next one. m_frameTask holds the pending task so stopping or destroying the
 * view can cancel it. drawImage works out the target rectangle for the mode, clips to the view's
 * rect and hands off to drawInBands.
 */
#include "ImageView.h"

#include "Scheduler.h"

#include <QPaintEngine>
#include <QPainter>

namespace ui {

namespace {
// Qt's raster engine hands a scaled picture of more than 95 device rows to the global thread
// pool in segments and waits for them (starting the threads the first time): each full-screen
// picture did, on every paint. Drawn in bands of 64 rows, each band stays on this thread. The
// pixels are the same: every band is the same transformed picture, only clipped.
void drawInBands(QPainter& painter, const QRectF& target, const QImage& image)
{
    constexpr int kBandRows = 64;
    const QTransform device = painter.deviceTransform();
    QRect area = device.mapRect(target).toAlignedRect();
    if (painter.hasClipping())
        area &= device.mapRect(painter.clipBoundingRect()).toAlignedRect();
    QPaintEngine* engine = painter.paintEngine();
    // An area of 95 rows or fewer, a transform beyond scaling and translation, or a non-raster
    // engine is drawn in one call.
    if (area.height() <= kBandRows + 31 || device.type() > QTransform::TxScale || !engine
        || engine->type() != QPaintEngine::Raster) {
        painter.drawImage(target, image);
        return;
    }
    // Each band is a strip of device rows mapped back into painter coordinates, so the clip lives
    // in the same space as target. An area of 200 rows starting at y 0 gives bands at 0, 64, 128
    // and 192.
    const QTransform back = device.inverted();
    for (int y = area.top(); y <= area.bottom(); y += kBandRows) {
        painter.save();
        painter.setClipRect(back.mapRect(QRectF(area.left(), y, area.width(), kBandRows)), Qt::IntersectClip);
        painter.drawImage(target, image);
        painter.restore();
    }
}
} // namespace

ImageView::ImageView(const Rect& frame, QWidget* parent) : View(frame, parent)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image, QWidget* parent) : ImageView(Rect({0, 0}, image.size()), parent)
{
    m_image = image;
}

ImageView::~ImageView()
{
    // The pending frame task captures this, so it must be cancelled before the view is gone.
    if (m_frameTask)
        platform::Scheduler::shared().cancel(m_frameTask);
}

void ImageView::setImage(const Image& image)
{
    m_image = image;
    update();
}

void ImageView::setHighlightedImage(const Image& image)
{
    m_highlightedImage = image;
    update();
}

void ImageView::setHighlighted(bool on)
{
    m_highlighted = on;
    update();
}

void ImageView::setAnimationImages(const QList<Image>& images)
{
    m_animationImages = images;
    // An empty list stops a running animation; a new non-empty list is used from the next frame
    // without restarting.
    if (images.isEmpty())
        stopAnimating();
}

void ImageView::startAnimating()
{
    // Returns early when already animating, so a second call neither resets to frame 0 nor starts
    // a second task chain.
    if (m_animationImages.isEmpty() || m_animating)
        return;
    m_animating = true;
    m_frame = 0;
    m_cycles = 0;
    update();
    scheduleFrame();
}

void ImageView::stopAnimating()
{
    m_animating = false;
    if (m_frameTask)
        platform::Scheduler::shared().cancel(m_frameTask);
    m_frameTask = 0;
    update();
}

void ImageView::scheduleFrame()
{
    const qsizetype n = m_animationImages.size();
    // With no duration set, frames run at 30 per second: 12 images give 0.4 s per cycle, about
    // 0.033 s per frame. The max(1, n) keeps the division defined.
    const double duration = m_animationDuration > 0 ? m_animationDuration : n / 30.0;
    m_frameTask = platform::Scheduler::shared().after(duration / double(std::max<qsizetype>(1, n)), [this] {
        m_frameTask = 0;
        if (!m_animating)
            return;
        m_frame = int((m_frame + 1) % std::max<qsizetype>(1, m_animationImages.size()));
        // Each wrap back to frame 0 counts one cycle. With a repeat count of 2, the second wrap
        // stops the animation; 0 or less loops forever.
        if (m_frame == 0 && m_repeatCount > 0 && ++m_cycles >= m_repeatCount) {
            stopAnimating();
            return;
        }
        update();
        scheduleFrame();
    });
}

Image ImageView::displayedImage() const
{
    if (m_animating && !m_animationImages.isEmpty())
        return m_animationImages.value(m_frame);
    if (m_highlighted && !m_highlightedImage.isNull())
        return m_highlightedImage;
    return m_image;
}

Size ImageView::sizeThatFits(Size) const { return displayedImage().size(); }

void ImageView::drawImage(QPainter& painter, const Image& image, const Rect& rect, ContentMode mode, const QColor& tint)
{
    if (image.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const Image shown = (image.renderingMode() == Image::RenderingMode::AlwaysTemplate && tint.isValid())
        ? image.tinted(tint)
        : image;
    const Size s = shown.size();
    Rect target = rect;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        break;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const double sx = rect.width() / s.width, sy = rect.height() / s.height;
        // Fit takes the smaller factor so the whole image shows; fill takes the larger so the rect
        // is covered and the clip cuts the rest. A 200×100 image in a 100×100 rect: fit gives k
        // 0.5 and 100×50, fill gives k 1 and 200×100, both centred.
        const double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const double w = s.width * k, h = s.height * k;
        target = {rect.midX() - w / 2, rect.midY() - h / 2, w, h};
        break;
    }
    // The remaining modes keep the image at its own size, centred, then pinned to whichever edges
    // the mode names.
    default: {
        double x = rect.midX() - s.width / 2, y = rect.midY() - s.height / 2;
        if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight)
            y = rect.y();
        if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight)
            y = rect.maxY() - s.height;
        if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft)
            x = rect.x();
        if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight)
            x = rect.maxX() - s.width;
        target = {x, y, s.width, s.height};
        break;
    }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip hides whatever aspect fill or an unscaled image larger than the view would draw
    // outside rect.
    painter.setClipRect(rect.toQt(), Qt::IntersectClip);
    drawInBands(painter, target.toQt(), shown.qimage());
    painter.restore();
}

void ImageView::draw(QPainter& painter, const Rect& rect)
{
    drawImage(painter, displayedImage(), rect, contentMode(), tintColor());
}

} // namespace ui
