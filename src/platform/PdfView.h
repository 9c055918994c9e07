#pragma once
#include "PdfDocument.h"
#include "ScrollView.h"

#include <QImage>
#include <QList>
#include <memory>

namespace ui {

class PdfPageView;

// A PDF's pages one under the other, each as wide as the view, on a grey ground, scrolled like
// any list. A page is drawn when it first comes into sight, at the window's pixel density (sharp
// on a scaled screen), and the pictures of the pages seen longest ago are let go, so that a long
// document costs the memory of a few pages.
class PdfView : public ScrollView {
    Q_OBJECT
public:
    explicit PdfView(const Rect& frame = {}, QWidget* parent = nullptr);
    ~PdfView() override;

    void setDocument(std::shared_ptr<platform::PdfContent> document);
    platform::PdfContent* document() const { return m_document.get(); }
    int pageCount() const { return int(m_pages.size()); }
    // Where a page lies in the content, in points.
    Rect pageFrame(int page) const;
    // Pages whose pictures are held now.
    int drawnPageCount() const { return int(m_recent.size()); }

    // Space between two pages, and around them.
    static constexpr double kPageGap = 8;
    // Pictures of pages held at most.
    static constexpr int kHeldPages = 8;

    void layoutSubviews() override;

signals:
    // A page was painted on screen (the first time and every time after).
    void pagePainted(int page);

private:
    friend class PdfPageView;
    // The page's picture at that size in device pixels, drawn now if not held.
    QImage pageImage(int page, const QSize& pixels);

    std::shared_ptr<platform::PdfContent> m_document;
    QList<PdfPageView*> m_pages;
    // Held pictures, the one used last at the end.
    struct Held {
        int page;
        QImage image;
    };
    QList<Held> m_recent;
};

} // namespace ui
