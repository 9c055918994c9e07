#pragma once
// Qt's PDF module carries a whole PDF engine, which no first screen needs; it lives in a module of
// its own (src/pdf), loaded the first time a document is opened.
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>

namespace platform {

// One PDF file, open in the module's engine.
class PdfContent {
public:
    virtual ~PdfContent() = default;
    virtual int pageCount() const = 0;
    // In points (1/72 inch).
    virtual QSizeF pageSize(int page) const = 0;
    // The page drawn on white into an image of that many pixels; a null image when it cannot be.
    virtual QImage render(int page, const QSize& pixels) = 0;
};

class PdfDocument {
public:
    // The module's entry point (Module::Entry::PdfContent, installed by the program): nullptr, with
    // the reason in `error`, when the file is no PDF the engine reads.
    using Open = PdfContent* (*)(const QString& path, QString* error);

    // nullptr when the file cannot be read as a PDF or has no page (the reason in `error`), or
    // the module cannot be loaded.
    static std::unique_ptr<PdfContent> open(const QString& path, QString* error = nullptr);
};

} // namespace platform
