#include "PdfView.h"

#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace ui {

// One page: its picture, asked of the document view when the page is painted.
class PdfPageView : public View {
public:
    PdfPageView(PdfView* owner, int page) : View(Rect{}), m_owner(owner), m_page(page)
    {
        setBackgroundColor(Qt::white);
        setUserInteractionEnabled(false);
    }

    void draw(QPainter& painter, const Rect&) override
    {
        // The density of what is painted on (the window's backing store, or an image a caller
        // renders into), so that the page is as sharp as that device shows it.
        const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
        const double dpr = target ? target->devicePixelRatioF() : devicePixelRatioF();
        const QSize pixels(int(std::ceil(bounds().width() * dpr)), int(std::ceil(bounds().height() * dpr)));
        const QImage image = m_owner->pageImage(m_page, pixels);
        if (image.isNull())
            return;
        painter.drawImage(QRectF(0, 0, bounds().width(), bounds().height()), image);
        emit m_owner->pagePainted(m_page);
    }

private:
    PdfView* m_owner;
    int m_page;
};

PdfView::PdfView(const Rect& frame, QWidget* parent) : ScrollView(frame, parent)
{
    setBackgroundColor(QColor(0xe5, 0xe5, 0xe5));
    setAlwaysBounceVertical(true);
    setClipsToBounds(true);
}

PdfView::~PdfView() = default;

void PdfView::setDocument(std::shared_ptr<platform::PdfContent> document)
{
    for (PdfPageView* page : std::as_const(m_pages))
        page->removeFromSuperview();
    m_pages.clear();
    m_recent.clear();
    m_document = std::move(document);
    const int count = m_document ? m_document->pageCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto* page = new PdfPageView(this, i);
        m_pages.append(page);
        addSubview(page);
    }
    setContentOffset({0, 0});
    setNeedsLayout();
    layoutIfNeeded();
}

Rect PdfView::pageFrame(int page) const { return page >= 0 && page < m_pages.size() ? m_pages[page]->frame() : Rect{}; }

void PdfView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    const double width = bounds().width() - 2 * kPageGap;
    double y = kPageGap;
    for (int i = 0; i < m_pages.size(); ++i) {
        const QSizeF points = m_document->pageSize(i);
        // A page the engine gives no size is shown as a square rather than not at all.
        const double height = points.width() > 0 ? std::round(width * points.height() / points.width()) : width;
        const Rect frame(kPageGap, y, width, height);
        if (!(m_pages[i]->frame() == frame))
            m_pages[i]->setFrame(frame);
        y += height + kPageGap;
    }
    const Size content(bounds().width(), y);
    if (!(contentSize() == content))
        setContentSize(content);
}

QImage PdfView::pageImage(int page, const QSize& pixels)
{
    for (int i = 0; i < m_recent.size(); ++i) {
        if (m_recent[i].page != page)
            continue;
        if (m_recent[i].image.size() == pixels) {
            m_recent.move(i, m_recent.size() - 1);
            return m_recent.last().image;
        }
        // Drawn at another size (the view was resized, or moved to a denser screen): drawn anew.
        m_recent.removeAt(i);
        break;
    }
    if (!m_document)
        return {};
    QImage image = m_document->render(page, pixels);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(double(pixels.width()) / std::max(1.0, m_pages[page]->bounds().width()));
    m_recent.append({page, image});
    while (m_recent.size() > kHeldPages)
        m_recent.removeFirst();
    return image;
}

} // namespace ui
