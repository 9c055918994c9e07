#include "PdfView.h"

#include "GestureRecognizer.h"

#include <QGestureEvent>
#include <QKeySequence>
#include <QPaintEngine>
#include <QPainter>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A page drawn longer than this (in points, at the scale shown) is cut there: its pixels must
// stay countable at any zoom and density, and no real page comes near it.
constexpr double kMaxPageLength = double(1 << 26);
// Tiles held at most, whatever their size (a document of hairline pages has tiny ones).
constexpr int kHeldTiles = 512;
} // namespace

PdfView::PdfView(const Rect& frame, QWidget* parent) : ScrollView(frame, parent)
{
    setBackgroundColor(QColor(0xe5, 0xe5, 0xe5));
    setAlwaysBounceVertical(true);
    setClipsToBounds(true);

    auto* doubleTap = new TapGestureRecognizer([this](GestureRecognizer* g) {
        const Point at = g->locationInView(this);
        setZoomScale(m_zoom > 1 ? 1 : kDoubleTapZoom, at);
    });
    doubleTap->setNumberOfTapsRequired(2);
    addGestureRecognizer(doubleTap);

    // Keys reach the window, not a view without a text input: the shortcuts are the window's
    // while the pages are shown.
    const auto key = [this](const QKeySequence& keys, double factor) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, factor] { zoomBy(factor); });
    };
    key(QKeySequence::ZoomIn, kZoomStep);
    // Plus without Shift, on the keyboards that have it on the key of "=".
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), kZoomStep);
    key(QKeySequence::ZoomOut, 1 / kZoomStep);

    grabGesture(Qt::PinchGesture);
}

PdfView::~PdfView() = default;

void PdfView::setDocument(std::shared_ptr<platform::PdfContent> document)
{
    m_document = std::move(document);
    m_tiles.clear();
    m_heldBytes = 0;
    m_drawnTiles = 0;
    m_zoom = 1;
    layoutPages();
    setContentOffset({0, 0});
    update();
}

void PdfView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (width() != m_laidOutWidth) {
        layoutPages();
        const Point lo = minimumContentOffset(), hi = maximumContentOffset();
        const Point o = contentOffset();
        setContentOffset({std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)});
    }
}

void PdfView::layoutPages()
{
    m_laidOutWidth = width();
    m_tops.clear();
    m_heights.clear();
    const QList<QSizeF> sizes = m_document ? m_document->pageSizes() : QList<QSizeF>();
    m_pageWidth = std::round(std::max(1.0, width() - 2 * kPageGap) * m_zoom);
    m_tops.reserve(sizes.size());
    m_heights.reserve(sizes.size());
    double y = kPageGap;
    for (const QSizeF& points : sizes) {
        // A page the engine gives no size is shown as a square rather than not at all.
        const double height = points.width() > 0 && points.height() > 0
            ? std::clamp(std::round(m_pageWidth * points.height() / points.width()), 1.0, kMaxPageLength)
            : m_pageWidth;
        m_tops.append(y);
        m_heights.append(height);
        y += height + kPageGap;
    }
    setContentSize({m_pageWidth + 2 * kPageGap, y});
    update();
}

Rect PdfView::pageFrame(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    return {kPageGap, m_tops[page], m_pageWidth, m_heights[page]};
}

int PdfView::pageAt(double y) const
{
    const auto below = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return std::max(0, int(below - m_tops.cbegin()) - 1);
}

PdfView::Anchor PdfView::anchorAt(Point p) const
{
    const int page = pageAt(p.y);
    const Rect frame = pageFrame(page);
    if (frame.isEmpty())
        return {0, 0, 0};
    return {page, (p.x - frame.x()) / frame.width(), (p.y - frame.y()) / frame.height()};
}

void PdfView::setZoomScale(double scale, std::optional<Point> around)
{
    const Point at = around.value_or(bounds().center());
    zoomKeeping(anchorAt(at), at - contentOffset(), scale);
}

void PdfView::zoomKeeping(const Anchor& anchor, Point onScreen, double scale)
{
    scale = std::clamp(scale, 1.0, kMaxZoom);
    if (scale != m_zoom) {
        m_zoom = scale;
        layoutPages();
    }
    if (pageCount() == 0)
        return;
    const Rect page = pageFrame(anchor.page);
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // On whole points, so that tiles land on whole pixels and a scroll moves them as they are.
    const Point offset{std::round(std::clamp(page.x() + anchor.fx * page.width() - onScreen.x, lo.x, hi.x)),
                       std::round(std::clamp(page.y() + anchor.fy * page.height() - onScreen.y, lo.y, hi.y))};
    setContentOffset(offset);
    update();
}

void PdfView::zoomBy(double factor, std::optional<Point> around)
{
    // Steps that reach a bound stop on it, and fit-width is reached exactly on the way back.
    double scale = m_zoom * factor;
    if (std::abs(scale - 1) < 1e-3)
        scale = 1;
    setZoomScale(scale, around);
}

void PdfView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        ScrollView::wheelEvent(event);
        return;
    }
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomBy(std::pow(kZoomStep, notches), Point::fromQt(event->position()) + contentOffset());
    event->accept();
}

bool PdfView::event(QEvent* event)
{
    if (event->type() != QEvent::Gesture)
        return ScrollView::event(event);
    auto* gestures = static_cast<QGestureEvent*>(event);
    auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture));
    if (!pinch)
        return ScrollView::event(event);
    gestures->accept(pinch);
    switch (pinch->state()) {
    case Qt::GestureStarted:
    case Qt::GestureUpdated: {
        const Point centre = Point::fromQt(mapFromGlobal(pinch->centerPoint()));
        if (!m_pinching) {
            // Two fingers zoom; the first one no longer drags the pages meanwhile. What lay between
            // the fingers stays between them, measured from the start (no rounding adds up).
            m_pinching = true;
            m_scrollBeforePinch = isScrollEnabled();
            setScrollEnabled(false);
            m_pinchAnchor = anchorAt(centre + contentOffset());
            m_pinchZoom = m_zoom;
        }
        zoomKeeping(m_pinchAnchor, centre, m_pinchZoom * pinch->totalScaleFactor());
        break;
    }
    default:
        if (m_pinching)
            setScrollEnabled(m_scrollBeforePinch);
        m_pinching = false;
        break;
    }
    return true;
}

qint64 PdfView::heldBytesLimit() const
{
    // The tiles under a view, at the most tiles a view can cut: one more each way.
    const double dpr = std::max(1.0, devicePixelRatioF());
    const qint64 view
        = qint64(std::ceil(width() * dpr) + 2 * kTilePixels) * qint64(std::ceil(height() * dpr) + 2 * kTilePixels) * 4;
    return std::max(kHeldBytes, 2 * view);
}

void PdfView::draw(QPainter& painter, const Rect& rect)
{
    if (!m_document || pageCount() == 0)
        return;
    // The density of what is painted on (the window's backing store, or an image a caller
    // renders into), so that the pages are as sharp as that device shows them.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const double dpr = target ? target->devicePixelRatioF() : devicePixelRatioF();
    const QRectF seenRect = rect.toQt();
    for (int page = pageAt(rect.minY()); page < pageCount() && m_tops[page] < rect.maxY(); ++page) {
        const QRectF frame = pageFrame(page).toQt();
        const QRectF seen = frame.intersected(seenRect);
        if (seen.isEmpty())
            continue;
        painter.fillRect(seen, Qt::white);
        const QSize pixels(int(std::round(frame.width() * dpr)), int(std::round(frame.height() * dpr)));
        // The tiles under the part in sight, counted in the page's pixels.
        const QRectF seenPixels((seen.x() - frame.x()) * dpr, (seen.y() - frame.y()) * dpr, seen.width() * dpr,
                                seen.height() * dpr);
        const int firstColumn = int(seenPixels.left()) / kTilePixels;
        const int lastColumn = std::min(int(std::ceil(seenPixels.right())), pixels.width()) / kTilePixels;
        const int firstRow = int(seenPixels.top()) / kTilePixels;
        const int lastRow = std::min(int(std::ceil(seenPixels.bottom())), pixels.height()) / kTilePixels;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const QRect area = QRect(column * kTilePixels, row * kTilePixels, kTilePixels, kTilePixels)
                                       .intersected(QRect(QPoint(0, 0), pixels));
                if (area.isEmpty() || !QRectF(area).intersects(seenPixels))
                    continue;
                const QImage image = tile(page, pixels, area);
                if (image.isNull())
                    continue;
                painter.drawImage(
                    QRectF(frame.x() + area.x() / dpr, frame.y() + area.y() / dpr, area.width() / dpr, area.height() / dpr),
                    image);
            }
        }
        emit pagePainted(page);
    }
}

QImage PdfView::tile(int page, const QSize& pagePixels, const QRect& area)
{
    for (qsizetype i = m_tiles.size() - 1; i >= 0; --i) {
        const Tile& held = m_tiles[i];
        if (held.page == page && held.pagePixels == pagePixels && held.area == area) {
            m_tiles.move(i, m_tiles.size() - 1);
            return m_tiles.last().image;
        }
    }
    QImage image = m_document->render(page, pagePixels, area);
    ++m_drawnTiles;
    if (image.isNull() || image.size() != area.size())
        return {};
    m_tiles.append({page, pagePixels, area, image});
    m_heldBytes += image.sizeInBytes();
    // The tiles seen longest ago go; those of the view being painted are newer than any of them.
    const qint64 limit = heldBytesLimit();
    while (m_tiles.size() > 1 && (m_heldBytes > limit || m_tiles.size() > kHeldTiles)) {
        m_heldBytes -= m_tiles.first().image.sizeInBytes();
        m_tiles.removeFirst();
    }
    return image;
}

} // namespace ui
