/*
 * Shows one picture fitted and centred in a scroll view, and zooms by resizing the image view and
 * the content size itself. m_zoom multiplies the fitted rect in layoutSubviews. setZoomScale keeps
 * a chosen point still by taking its fraction of the picture before the relayout and setting the
 * offset from it afterwards. Taps go through tapped, which holds a single tap on the shared
 * scheduler for kDoubleTapInterval. The destructor cancels that pending task.
 */
#include "PhotoBrowserPage.h"

#include "Color.h"
#include "GestureRecognizer.h"
#include "ImageView.h"
#include "WebImage.h"

#include <QImageReader>

namespace ui {

PhotoBrowserPage::PhotoBrowserPage(const PhotoBrowserPhoto& photo, QWidget* parent) : ScrollView({}, parent)
{
    setBackgroundColor(colors::black());
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    // Scrolling starts off so horizontal swipes reach the browser's paging view; layoutSubviews
    // turns it on only while zoomed.
    setScrollEnabled(false);
    m_imageView = new ImageView;
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    addSubview(m_imageView);
    // This prefix matches both http and https. photo.image shows until the load ends, and the
    // QPointer skips the relayout if the page is gone by then. The relayout is needed because the
    // fitted rect depends on the image size.
    if (photo.url.startsWith(u"http")) {
        QPointer<PhotoBrowserPage> self(this);
        WebImage::setImageWithURL(m_imageView, photo.url, Image(photo.image), [self](const QImage&, const QString&) {
            if (self)
                self->setNeedsLayout();
        });
    } else {
        QImageReader reader(photo.url);
        reader.setAutoTransform(true);
        // An empty or unreadable path falls back to the picture already at hand.
        const QImage file = photo.url.isEmpty() ? QImage() : reader.read();
        m_imageView->setImage(Image(file.isNull() ? photo.image : file));
    }
    auto* tap = new TapGestureRecognizer([this](GestureRecognizer* g) { tapped(g->locationInView(this)); });
    addGestureRecognizer(tap);
}

PhotoBrowserPage::~PhotoBrowserPage() { platform::Scheduler::shared().cancel(m_singleTap); }

void PhotoBrowserPage::tapped(Point at)
{
    auto& scheduler = platform::Scheduler::shared();
    // A second tap inside the interval cancels the pending single tap, so onSingleTap never runs
    // for it.
    if (m_singleTap && scheduler.isPending(m_singleTap)) {
        scheduler.cancel(m_singleTap);
        m_singleTap = 0;
        // The tap's place within the visible part of the page.
        const Point inPage{at.x - contentOffset().x, at.y - contentOffset().y};
        // This toggles: any zoom above 1 goes back to 1, otherwise the picture zooms to kMaxZoom.
        setZoomScale(m_zoom > 1 ? 1 : kMaxZoom, inPage);
        return;
    }
    // A first tap is only scheduled; it becomes a single tap when the interval passes with no
    // second tap.
    m_singleTap = scheduler.after(kDoubleTapInterval, [this] {
        m_singleTap = 0;
        if (onSingleTap)
            onSingleTap();
    });
}

Rect PhotoBrowserPage::fittedImageRect() const
{
    const Size page = frame().size;
    const Size image = m_imageView->image().size();
    // If either size is empty, the image takes the whole page.
    if (image.width <= 0 || image.height <= 0 || page.width <= 0 || page.height <= 0)
        return {0, 0, page.width, page.height};
    // Page 375x667 with image 1000x500: scale 0.375, giving a 375x187.5 rect at y 239.75.
    const double scale = qMin(page.width / image.width, page.height / image.height);
    const double w = image.width * scale, h = image.height * scale;
    return {(page.width - w) / 2, (page.height - h) / 2, w, h};
}

void PhotoBrowserPage::setZoomScale(double scale, Point around)
{
    const Size page = frame().size;
    // The default {-1, -1} means the page centre.
    if (around.x < 0)
        around = {page.width / 2, page.height / 2};
    // The content point under `around` before the zoom, as a fraction of the picture.
    const Rect before = m_imageView->frame();
    // Example: the image at x 0, width 375, offset 0, tap at x 100 gives fx 0.267. At 2.5 the
    // width is 937.5, so wanted x is 0.267 * 937.5 - 100, about 150.
    const double fx = before.width() > 0 ? (contentOffset().x + around.x - before.x()) / before.width() : 0.5;
    const double fy = before.height() > 0 ? (contentOffset().y + around.y - before.y()) / before.height() : 0.5;
    m_zoom = qBound(1.0, scale, kMaxZoom);
    layoutSubviews();
    const Rect after = m_imageView->frame();
    const Point wanted{after.x() + fx * after.width() - around.x, after.y() + fy * after.height() - around.y};
    const Size content = contentSize();
    // The offset is clamped to [0, content - page], so it stays inside the content; at zoom 1 the
    // range is just 0.
    setContentOffset({qBound(0.0, wanted.x, qMax(0.0, content.width - page.width)), qBound(0.0, wanted.y, qMax(0.0, content.height - page.height))});
}

void PhotoBrowserPage::layoutSubviews()
{
    ScrollView::layoutSubviews();
    const Size page = frame().size;
    const Rect fit = fittedImageRect();
    const double w = fit.width() * m_zoom, h = fit.height() * m_zoom;
    // Content is never smaller than the page, so a small or unzoomed image is centred rather than
    // pinned to a corner.
    const Size content{qMax(page.width, w), qMax(page.height, h)};
    m_imageView->setFrame({(content.width - w) / 2, (content.height - h) / 2, w, h});
    setContentSize(content);
    setScrollEnabled(m_zoom > 1);
    // At zoom 1 any leftover offset is cleared.
    if (m_zoom <= 1 && (contentOffset().x != 0 || contentOffset().y != 0))
        setContentOffset({0, 0});
}

} // namespace ui
