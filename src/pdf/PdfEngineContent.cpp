/*
 * Wraps a QPdfDocument as the app's page source. zarvoOpenPdf loads the file and hands out the
 * wrapper only when loading succeeds; otherwise it turns the load error into a short reason.
 * Rendering scales the whole page to a pixel size and draws only the requested part of it. That
 * part is then laid over white, so areas the page leaves unpainted come out as paper rather than
 * transparency.
 */
#include "PdfEngineContent.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

namespace {

class PdfEngineContent : public platform::PdfContent {
public:
    int pageCount() const override { return m_document.pageCount(); }
    QSizeF pageSize(int page) const override { return m_document.pagePointSize(page); }
    QImage render(int page, const QSize& pagePixels, const QRect& area) override
    {
        // The requested area is first clipped to the page's pixel bounds. For example, an area of
        // (900,0,300,300) on a 1000×1000 page keeps (900,0,100,300), and an area wholly outside
        // the page returns an empty image.
        const QRect part = area.intersected(QRect(QPoint(0, 0), pagePixels));
        if (page < 0 || page >= m_document.pageCount() || part.isEmpty())
            return {};
        // Only the part is drawn, in an image of its size, however large the whole page is.
        QPdfDocumentRenderOptions options;
        // The whole page is scaled to pagePixels and the clip picks the part in those pixel
        // coordinates, so the part's top-left lands at the image's origin.
        options.setScaledSize(pagePixels);
        options.setScaledClipRect(part);
        // The engine leaves what the page does not paint transparent; a page is white paper.
        QImage drawn = m_document.render(page, part.size(), options);
        if (drawn.isNull())
            return {};
        QImage paper(drawn.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        {
            QPainter painter(&paper);
            painter.drawImage(0, 0, drawn);
        }
        return paper;
    }
    // Moves the underlying QPdfDocument as well, so the document lives on the thread the caller
    // renders from.
    void moveToThread(QThread* thread) override { m_document.moveToThread(thread); }

    QPdfDocument m_document;
};

QString describe(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None:
        return {};
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("file not found");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("not a PDF file");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("protected by a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("unsupported security scheme");
    default:
        return QStringLiteral("cannot be read");
    }
}

} // namespace

// On success the caller owns the returned pointer. On failure the unique_ptr frees the wrapper,
// and error is written only when it is non-null.
platform::PdfContent* zarvoOpenPdf(const QString& path, QString* error)
{
    auto content = std::make_unique<PdfEngineContent>();
    const QPdfDocument::Error result = content->m_document.load(path);
    if (result != QPdfDocument::Error::None) {
        if (error)
            *error = describe(result);
        return nullptr;
    }
    return content.release();
}
