#include "PdfDocument.h"

#include "Module.h"

namespace platform {

std::unique_ptr<PdfContent> PdfDocument::open(const QString& path, QString* error)
{
    static const auto entry = reinterpret_cast<Open>(Module::entry(Module::Entry::PdfContent));
    if (!entry) {
        if (error)
            *error = QStringLiteral("the PDF module cannot be loaded");
        return nullptr;
    }
    std::unique_ptr<PdfContent> content(entry(path, error));
    if (content && content->pageCount() <= 0) {
        if (error)
            *error = QStringLiteral("the document has no page");
        return nullptr;
    }
    return content;
}

} // namespace platform
