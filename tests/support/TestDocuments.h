#pragma once
// Small documents made where they are needed (tests, benchmarks): the office ones as what they
// are, a zip of XML parts (stored, not compressed), which the converter reads like any other.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace zvtest {

// A zip archive of the named parts, stored without compression.
QByteArray storedZip(const QList<QPair<QString, QByteArray>>& parts);
// A presentation (.pptx) of one slide per title: a dark band across the slide with the title in it.
QByteArray presentation(const QStringList& titles);
// A text document (.docx) of the paragraphs, in large letters.
QByteArray textDocument(const QStringList& paragraphs);
// A spreadsheet (.xlsx) whose first column holds the texts, one a row, on a filled background.
QByteArray spreadsheet(const QStringList& rows);
// A PDF of one page per text, each page with a dark band and the text in it.
QByteArray pdfDocument(const QStringList& pages);
// A PDF written out by hand: `count` pages of that size in points, all drawn by the one content
// stream given (PDF operators), so that a document of many pages costs a few dozen bytes a page.
QByteArray writtenPdf(int count, QSizeF points, const QByteArray& content);

// A stand-in for the office converter program in the folder, a shell script of that body run
// with the real arguments, made the converter (ZARVO_OFFICE_CONVERTER) for the running test;
// false when it cannot be written.
bool useStandInConverter(const QString& folder, const QByteArray& shellBody);

} // namespace zvtest
