#pragma once
// Small documents made where they are needed (tests, benchmarks): the office ones as what they
// are, a zip of XML parts (stored, not compressed), which the converter reads like any other.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace zvtest {

// A zip archive of the named parts, stored without compression. Its directory says that each
// part unpacks to its own size, or to the size `claimed` gives for its name (what a package that
// unpacks to gigabytes says of itself, without the test making them).
QByteArray storedZip(const QList<QPair<QString, QByteArray>>& parts, const QHash<QString, quint64>& claimed = {});
// A presentation (.pptx) of one slide per title: a dark band across the slide with the title in it.
// With `slideClaims`, its directory says that the first slide unpacks to that many bytes.
QByteArray presentation(const QStringList& titles, quint64 slideClaims = 0);
// A presentation (.pptx) of `slides` slides, each the same slide of `shapes` shapes with a line of
// text: one part of the package that every slide names, so that a deck the office suite takes
// hundreds of megabytes for (some 3 MB a slide of 24 shapes) is a few dozen kilobytes.
QByteArray crowdedPresentation(int slides, int shapes);
// A presentation (.pptx) of one slide per address, each slide a video linked to that address (an
// http://, rtsp:// or file address, never fetched by the test), and given a poster as PowerPoint
// gives one: with `posterAddress`, a picture at that address outside the package (the poster the
// suite cannot draw, and so grabs a frame of the video instead); without, none.
QByteArray presentationOfVideos(const QStringList& addresses, const QString& posterAddress = {});
// A presentation (.pptx) of one slide of objects linked, as PowerPoint links a file it shows,
// each to one of the addresses (its relationship external, no picture of it kept in the package):
// the suite, were it to follow them, would open each file and draw it.
QByteArray presentationOfLinkedObjects(const QStringList& addresses);
// A presentation (an OpenDocument package, read under any presentation's name) of one slide
// whose frame holds a picture (`kind` "image") or an object ("object") linked to the address (a
// URL as it goes into the document: encoded, absolute or relative to the package).
QByteArray presentationLinking(const char* kind, const QByteArray& address);
// An OpenDocument package of that media type (a presentation, a text), as the suite writes one:
// its content is the elements given (automatic styles, the body) in a root that declares the
// usual namespaces (office, style, text, draw, presentation, svg, fo, xlink), and the files given
// beside it in the package, each listed in its manifest.
QByteArray odfPackage(const QString& mediaType, const QByteArray& content, const QList<QPair<QString, QByteArray>>& files = {});
// A text document (.docx) of the paragraphs, in large letters.
QByteArray textDocument(const QStringList& paragraphs);
// A TrueType font of that family whose every capital (A to Z) is one glyph, a square filling its
// cell: text drawn in it is solid blocks, unlike any other font's letters or a missing glyph's box.
QByteArray squareFont(const QString& family);
// A text (OpenDocument) of one line in 72-point letters of the family, its font kept in the
// package (Fonts/) as the suite keeps a document's own fonts, or only named when `font` is empty.
QByteArray textWithFont(const QString& family, const QByteArray& font, const QString& line);
// The same as a text document (.docx), its font kept as Word embeds one (obfuscated by its key).
QByteArray wordTextWithFont(const QString& family, const QByteArray& font, const QString& line);
// A spreadsheet (.xlsx) whose first column holds the texts, one a row, on a filled background.
QByteArray spreadsheet(const QStringList& rows);
// A PDF of one page per text, each page with a dark band and the text in it.
QByteArray pdfDocument(const QStringList& pages);
// A PDF written out by hand: `count` pages of that size in points, all drawn by the one content
// stream given (PDF operators), so that a document of many pages costs a few dozen bytes a page.
QByteArray writtenPdf(int count, QSizeF points, const QByteArray& content);

// A stand-in for the office converter program in the folder, made the converter
// (ZARVO_OFFICE_CONVERTER) for the running test: a shell script that says it is ready, then runs
// the body for each request with the request's paths in $input and $output and answers with what
// the body prints (the converter's answer to a PDF written to $output is "done"). Its commands
// are found on a path of its own; the one it was started with is in $GIVEN_PATH. False when it
// cannot be written.
bool useStandInConverter(const QString& folder, const QByteArray& shellBody);

// The stand-in converter program that takes memory as the suite does with a heavy document
// (HungryConverter.cpp), which a stand-in's script hands its request over to: e.g. the body
// "exec '<this>' stuck \"$output\"".
QString hungryConverter();
// The converter's gate in a program of its own (GateProbe.cpp).
QString gateProbe();

// Holds the folder as a conversion or a converter does, in this process or another: its ".lock"
// locked (made with the folder when missing). The descriptor that holds it, to be closed to let
// go, or -1 when it cannot be had.
int holdFolder(const QString& path);

} // namespace zvtest
