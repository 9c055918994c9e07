#pragma once
#include "PdfDocument.h"

#include <QtGlobal>

// The module's entry point (platform::PdfDocument::Open).
extern "C" Q_DECL_EXPORT platform::PdfContent* zarvoOpenPdf(const QString& path, QString* error);
