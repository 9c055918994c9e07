#pragma once
#include "PdfDocument.h"
#include "ScrollView.h"

#include <QImage>
#include <QList>
#include <memory>
#include <optional>

namespace ui {

// A PDF's pages one under the other on a grey ground, scrolled like any list: fitted to the
// view's width, and zoomed from there up to kMaxZoom. A double tap zooms to kDoubleTapZoom around
// the point and back; Ctrl with the wheel, Ctrl with plus or minus, and a pinch zoom step by
// step. Zoomed, the pages scroll both ways.
//
// Pages are drawn in tiles of at most kTilePixels square, only those in sight, at the density of
// what is painted on (sharp on a scaled screen) and at the scale shown, and the tiles seen
// longest ago are let go beyond kHeldBytes. So whatever a page's shape or a document's length, a
// paint draws at most a view's worth of tiles and the pictures cost a few views' memory.
class PdfView : public ScrollView {
    Q_OBJECT
public:
    explicit PdfView(const Rect& frame = {}, QWidget* parent = nullptr);
    ~PdfView() override;

    // Its pages' sizes are read here unless they were read already (PdfDocument::load reads
    // them where it opens the document).
    void setDocument(std::shared_ptr<platform::PdfContent> document);
    platform::PdfContent* document() const { return m_document.get(); }
    int pageCount() const { return int(m_tops.size()); }
    // Where a page lies in the content at the scale shown, in points.
    Rect pageFrame(int page) const;

    // 1 fits the pages to the width.
    double zoomScale() const { return m_zoom; }
    // Zooms to the scale (kept within 1 and kMaxZoom) so that the content under `around` (bounds
    // coordinates; the middle of the view by default) stays where it is on screen.
    void setZoomScale(double scale, std::optional<Point> around = std::nullopt);

    // The pictures of tiles held now, in bytes, and how many.
    qint64 heldBytes() const { return m_heldBytes; }
    int heldTileCount() const { return int(m_tiles.size()); }
    // Tiles the document was asked to draw since it was set.
    int drawnTileCount() const { return m_drawnTiles; }
    // The bytes of tiles held at most: kHeldBytes, or twice a view's worth for a view so large
    // that kHeldBytes would not cover it.
    qint64 heldBytesLimit() const;

    // Space between two pages, and around them.
    static constexpr double kPageGap = 8;
    static constexpr double kMaxZoom = 4;
    static constexpr double kDoubleTapZoom = 2;
    // The zoom of one step of the wheel with Ctrl, or of Ctrl with plus or minus.
    static constexpr double kZoomStep = 1.25;
    static constexpr int kTilePixels = 512;
    static constexpr qint64 kHeldBytes = qint64(32) << 20;

    void layoutSubviews() override;

signals:
    // A page was painted (the first time and every time after).
    void pagePainted(int page);

protected:
    void draw(QPainter& painter, const Rect& rect) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layoutPages();
    // The page at that height of the content (the one above, in a gap).
    int pageAt(double y) const;
    // The tile's picture, drawn now if not held.
    QImage tile(int page, const QSize& pagePixels, const QRect& area);
    void zoomBy(double factor, std::optional<Point> around = std::nullopt);
    // A place on a page: the page, and where on it as fractions of its width and height.
    struct Anchor {
        int page;
        double fx;
        double fy;
    };
    Anchor anchorAt(Point content) const;
    // Zooms so that the place lies at that point of the view's frame.
    void zoomKeeping(const Anchor& anchor, Point onScreen, double scale);

    std::shared_ptr<platform::PdfContent> m_document;
    double m_zoom = 1;
    double m_pageWidth = 0;
    double m_laidOutWidth = -1;
    QList<double> m_tops;
    QList<double> m_heights;
    bool m_pinching = false;
    bool m_scrollBeforePinch = true;
    Anchor m_pinchAnchor{0, 0, 0};
    double m_pinchZoom = 1;

    struct Tile {
        int page;
        QSize pagePixels;
        QRect area;
        QImage image;
    };
    // The one used last at the end.
    QList<Tile> m_tiles;
    qint64 m_heldBytes = 0;
    int m_drawnTiles = 0;
};

} // namespace ui
