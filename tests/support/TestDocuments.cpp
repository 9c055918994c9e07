/*
 * Builds document files in memory for tests: Office and OpenDocument packages, PDFs and a small
 * TrueType font. Everything is written byte by byte, except pdfDocument, which uses Qt's PDF
 * writer. Every zip-based format goes through storedZip, which stores parts uncompressed in the
 * order given and can claim a false unpacked size for chosen parts. contentTypes and relationships
 * produce the package XML that the Office builders share, and slidePackage assembles every
 * presentation variant. The last helpers install a scripted converter through an environment
 * variable and take an exclusive lock on a folder.
 */
#include "TestDocuments.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zvtest {

namespace {

// Computes the table-driven CRC-32 that each zip entry carries; the table is filled once, on the
// first call. For empty data the register keeps its start value, and the final inversion gives 0.
quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    // Each byte picks a table entry by the low byte of the register xor the input, and the
    // register then shifts down by eight bits.
    for (const char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes little-endian, as zip fields are: 0x0800 is written as 00 then 08.
void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Escapes markup characters so that text and addresses can sit in XML text and attributes, then
// encodes the result as UTF-8.
QByteArray escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

const QByteArray kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Builds the content-types part every Office package carries: defaults for rels and xml parts,
// then one override per listed part, whose names the callers give with a leading slash.
QByteArray contentTypes(const QList<QPair<QByteArray, QByteArray>>& overrides)
{
    QByteArray out = kXml
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (const auto& [part, type] : overrides)
        out += "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\"/>";
    return out + "</Types>";
}

QByteArray relationships(const QList<QPair<QByteArray, QByteArray>>& typeAndTarget)
{
    QByteArray out = kXml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Ids run rId1, rId2 and so on in list order, and the XML that points at them relies on that
    // order. In wordTextWithFont, for example, both rels parts hold one entry, so each target
    // there is rId1.
    int id = 1;
    for (const auto& [type, target] : typeAndTarget)
        out += "<Relationship Id=\"rId" + QByteArray::number(id++)
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type + "\" Target=\"" + target
            + "\"/>";
    return out + "</Relationships>";
}

} // namespace

// Each part gets a local header followed by its bytes, stored uncompressed, while a matching
// central-directory entry is collected. The directory follows the last part, and an end record
// points to it. Each part's offset is taken before its header is written, so every directory entry
// points at its own header.
QByteArray storedZip(const QList<QPair<QString, QByteArray>>& parts, const QHash<QString, quint64>& claimed)
{
    QByteArray out;
    QByteArray directory;
    for (const auto& [name, data] : parts) {
        const QByteArray file = name.toUtf8();
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(data);
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800); // names in UTF-8
        put16(out, 0); // stored
        put32(out, 0); // time and date
        put32(out, crc);
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint32(file.size()));
        put16(out, 0);
        // The sizes in the local header are always the real ones; only the directory below may
        // carry a claimed size.
        out += file + data;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        // A size of 4 GB or more is said in a zip64 block after the name, as zip64 archives do.
        const quint64 unpacked = claimed.value(name, quint64(data.size()));
        QByteArray extra;
        // For example, a claim of 5,000,000,000 gets an extra field with tag 1 and length 8,
        // holding the low word 0x2A05F200 and the high word 1. The size field below then becomes
        // 0xFFFFFFFF, which sends readers to the extra field.
        if (unpacked >= 0xFFFFFFFFu) {
            put16(extra, 0x0001);
            put16(extra, 8);
            put32(extra, quint32(unpacked & 0xFFFFFFFFu));
            put32(extra, quint32(unpacked >> 32));
        }
        put32(directory, quint32(data.size()));
        put32(directory, extra.isEmpty() ? quint32(unpacked) : 0xFFFFFFFFu);
        put16(directory, quint32(file.size()));
        put16(directory, quint32(extra.size()));
        put16(directory, 0); // comment length
        put32(directory, 0); // disk, internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += file + extra;
    }
    // The end record holds zero disk numbers, the entry count twice, the directory's size, the
    // directory's start and an empty comment.
    const quint32 start = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, quint32(parts.size()));
    put16(out, quint32(parts.size()));
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

namespace {

const QByteArray kPresentationNamespaces = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                                           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// A slide of the shapes given (each a <p:sp> or <p:pic>).
QByteArray slide(const QByteArray& shapes)
{
    // The group shape holds id 1 ahead of the given shapes, and the builders below number their
    // shapes from 2.
    return kXml + "<p:sld " + kPresentationNamespaces
        + "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>"
        + shapes + "</p:spTree></p:cSld></p:sld>";
}

// A presentation package of the slides, with each slide's own relationships where it has them,
// and its slides named `repeats` times over; `claimed` as storedZip() takes it.
QByteArray slidePackage(const QList<QByteArray>& slides, const QList<QByteArray>& slideRelationships,
                        const QHash<QString, quint64>& claimed = {}, int repeats = 1)
{
    QList<QPair<QByteArray, QByteArray>> overrides{
        {"/ppt/presentation.xml", "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"}};
    QList<QPair<QByteArray, QByteArray>> slideRels;
    QList<QPair<QString, QByteArray>> parts;
    // Each slide part is named once, from slide1.xml upward. A slide's rels part is added only
    // when the list has an entry at its index.
    for (int i = 0; i < slides.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        overrides.append(
            {"/ppt/slides/slide" + n + ".xml", "application/vnd.openxmlformats-officedocument.presentationml.slide+xml"});
        parts.append({QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1), slides[i]});
        if (i < slideRelationships.size())
            parts.append({QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1), slideRelationships[i]});
    }
    QByteArray ids;
    // The presentation's slide list names every slide `repeats` times, each time through a new
    // relationship. With two slides and repeats 3, this gives rId1 to rId6 pointing at slide1,
    // slide2, slide1 and so on, with ids 256 to 261. relationships() numbers its entries in the
    // same order, so each rId here matches.
    for (int r = 0; r < repeats; ++r)
        for (int i = 0; i < slides.size(); ++i) {
            slideRels.append({"slide", "slides/slide" + QByteArray::number(i + 1) + ".xml"});
            ids += "<p:sldId id=\"" + QByteArray::number(256 + slideRels.size() - 1) + "\" r:id=\"rId"
                + QByteArray::number(slideRels.size()) + "\"/>";
        }
    const QList<QPair<QString, QByteArray>> package{
        {QStringLiteral("[Content_Types].xml"), contentTypes(overrides)},
        {QStringLiteral("_rels/.rels"), relationships({{"officeDocument", "ppt/presentation.xml"}})},
        {QStringLiteral("ppt/presentation.xml"),
         kXml + "<p:presentation " + kPresentationNamespaces + "><p:sldIdLst>" + ids
             + "</p:sldIdLst><p:sldSz cx=\"9144000\" cy=\"6858000\"/><p:notesSz cx=\"6858000\" "
               "cy=\"9144000\"/></p:presentation>"},
        {QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(slideRels)}};
    // The package parts come first, so [Content_Types].xml is the zip's first entry; the slides
    // and their rels follow.
    return storedZip(package + parts, claimed);
}

} // namespace

// Builds an OpenDocument zip: the mimetype entry, content.xml wrapping the given body in the
// namespaces the builders below use, the manifest, then the extra files in the order given.
QByteArray odfPackage(const QString& mediaType, const QByteArray& content, const QList<QPair<QString, QByteArray>>& files)
{
    const QByteArray type = mediaType.toUtf8();
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content"
        " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        " xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.3\">"
        + content + "</office:document-content>";
    const QByteArray manifest = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest"
                                " xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
                                "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\""
        + type + "\"/><manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>";
    QByteArray listed;
    // Every extra file is listed in the manifest, as a TrueType font when its name ends in .ttf
    // and as plain bytes otherwise.
    for (const auto& [name, bytes] : files)
        listed += "<manifest:file-entry manifest:full-path=\"" + escaped(name) + "\" manifest:media-type=\""
            + (name.endsWith(u".ttf") ? "application/x-font-ttf" : "application/octet-stream") + "\"/>";
    // The media type first, as the format asks, so that it is read by its place.
    QList<QPair<QString, QByteArray>> parts{{QStringLiteral("mimetype"), type}, {QStringLiteral("content.xml"), document},
                                            {QStringLiteral("META-INF/manifest.xml"), manifest + listed + "</manifest:manifest>"}};
    // storedZip adds no compression and no local extra field, so the mimetype's bytes sit at a
    // fixed place right after the first header.
    return storedZip(parts + files);
}

// Makes one slide per title: a full-width filled rectangle holding the title in large white text.
QByteArray presentation(const QStringList& titles, quint64 slideClaims)
{
    QList<QByteArray> slides;
    for (const QString& title : titles)
        slides.append(slide("<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Title\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"
                            "<a:xfrm><a:off x=\"0\" y=\"1800000\"/><a:ext cx=\"9144000\" cy=\"3200000\"/></a:xfrm>"
                            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr "
                            "val=\"1F4E9A\"/></a:solidFill></p:spPr>"
                            "<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"zh-CN\" "
                            "sz=\"6000\"><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill></a:rPr><a:t>"
                            + escaped(title) + "</a:t></a:r></a:p></p:txBody></p:sp>"));
    QHash<QString, quint64> claimed;
    // A non-zero slideClaims makes the first slide claim that unpacked size in the zip directory;
    // zero leaves every size real.
    if (slideClaims > 0)
        claimed.insert(QStringLiteral("ppt/slides/slide1.xml"), slideClaims);
    return slidePackage(slides, {}, claimed);
}

// Makes one slide part of `shapes` rounded rectangles, six to a row, which the presentation lists
// `slides` times. For example, the seventh shape (i = 6) starts the second row, at x 0 and y
// 1700000.
QByteArray crowdedPresentation(int slides, int shapes)
{
    QByteArray drawn;
    for (int i = 0; i < shapes; ++i)
        drawn += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + QByteArray::number(i + 2)
            + "\" name=\"\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"" + QByteArray::number(i % 6 * 1500000)
            + "\" y=\"" + QByteArray::number(i / 6 * 1700000)
            + "\"/><a:ext cx=\"1400000\" cy=\"1600000\"/></a:xfrm><a:prstGeom prst=\"roundRect\"><a:avLst/></a:prstGeom>"
              "<a:solidFill><a:srgbClr val=\"1F4E9A\"/></a:solidFill></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r>"
              "<a:rPr lang=\"zh-CN\" sz=\"1800\"/><a:t>"
            + escaped(QStringLiteral("听听,秋的声音")) + "</a:t></a:r></a:p></p:txBody></p:sp>";
    return slidePackage({slide(drawn)}, {}, {}, slides);
}

QByteArray presentationOfVideos(const QStringList& addresses, const QString& posterAddress)
{
    QList<QByteArray> slides;
    QList<QByteArray> slideRelationships;
    // Each address gets its own slide and its own rels part, so rId1 to rId3 always refer to that
    // slide's own relationships.
    for (const QString& address : addresses) {
        // The video as PowerPoint links it: the media file and its newer media part, both outside
        // the package; the poster, when there is one, as the picture the video is shown by.
        const QByteArray poster = posterAddress.isEmpty() ? QByteArray() : "<a:blip r:embed=\"rId3\"/>";
        slides.append(slide("<p:pic><p:nvPicPr><p:cNvPr id=\"2\" name=\"Video\"/><p:cNvPicPr/><p:nvPr>"
                            "<a:videoFile r:link=\"rId1\"/><p:extLst><p:ext uri=\"{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}\">"
                            "<p14:media xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\" r:link=\"rId2\"/>"
                            "</p:ext></p:extLst></p:nvPr></p:nvPicPr><p:blipFill>"
                            + poster
                            + "<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x=\"1000000\" "
                              "y=\"1000000\"/><a:ext cx=\"7000000\" cy=\"4800000\"/></a:xfrm><a:prstGeom "
                              "prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>"));
        const QByteArray target = escaped(address);
        // The rels part is written out by hand because relationships() has no external target mode
        // and puts one namespace in front of every type.
        QByteArray rels = kXml
            + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
              "relationships/video\" Target=\""
            + target
            + "\" TargetMode=\"External\"/><Relationship Id=\"rId2\" "
              "Type=\"http://schemas.microsoft.com/office/2007/relationships/media\" Target=\""
            + target + "\" TargetMode=\"External\"/>";
        // The image relationship exists only when there is a poster, matching the blip above that
        // refers to rId3.
        if (!posterAddress.isEmpty())
            rels
                += "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                   "Target=\""
                + escaped(posterAddress) + "\" TargetMode=\"External\"/>";
        slideRelationships.append(rels + "</Relationships>");
    }
    return slidePackage(slides, slideRelationships);
}

// Makes one slide of linked OLE frames, one per address, where frame n points at relationship rIdn
// of the slide's single rels part.
QByteArray presentationOfLinkedObjects(const QStringList& addresses)
{
    QByteArray frames;
    QByteArray rels = kXml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < addresses.size(); ++i) {
        // For address index 3, n is 4 and the frame's id is 5; the frame sits in the right column
        // of the second row, at x 4572000 and y 2286000.
        const QByteArray n = QByteArray::number(i + 1);
        // Two columns of frames down the slide.
        frames += "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"" + QByteArray::number(i + 2) + "\" name=\"Object " + n
            + "\"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"" + QByteArray::number(i % 2 * 4572000)
            + "\" y=\"" + QByteArray::number(i / 2 * 2286000)
            + "\"/><a:ext cx=\"4572000\" cy=\"2286000\"/></p:xfrm><a:graphic><a:graphicData "
              "uri=\"http://schemas.openxmlformats.org/presentationml/2006/ole\"><p:oleObj name=\"Document\" r:id=\"rId"
            + n + "\" imgW=\"4572000\" imgH=\"2286000\" progId=\"Word.Document.12\"><p:link updateAutomatic=\"1\"/></p:oleObj>"
                  "</a:graphicData></a:graphic></p:graphicFrame>";
        rels += "<Relationship Id=\"rId" + n
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/oleObject\" Target=\""
            + escaped(addresses[i]) + "\" TargetMode=\"External\"/>";
    }
    return slidePackage({slide(frames)}, {rels + "</Relationships>"});
}

// Makes an OpenDocument presentation with one page whose frame holds a draw element of the given
// kind, linking the address for embedding. The address is read as UTF-8 and escaped before it goes
// into the attribute.
QByteArray presentationLinking(const char* kind, const QByteArray& address)
{
    return odfPackage(QStringLiteral("application/vnd.oasis.opendocument.presentation"),
                      "<office:body><office:presentation><draw:page draw:name=\"1\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" "
                      "svg:width=\"20cm\" svg:height=\"14cm\"><draw:"
                          + QByteArray(kind) + " xlink:href=\"" + escaped(QString::fromUtf8(address))
                          + "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame></draw:page>"
                            "</office:presentation></office:body>");
}

// Makes one paragraph per string, each a single run with a font size of 96 half-points and filled
// shading behind it.
QByteArray textDocument(const QStringList& paragraphs)
{
    QByteArray body;
    for (const QString& p : paragraphs)
        body += "<w:p><w:r><w:rPr><w:sz w:val=\"96\"/><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"1F4E9A\"/></w:rPr><w:t>"
            + escaped(p) + "</w:t></w:r></w:p>";
    return storedZip({{QStringLiteral("[Content_Types].xml"),
                       contentTypes({{"/word/document.xml",
                                      "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"}})},
                      {QStringLiteral("_rels/.rels"), relationships({{"officeDocument", "word/document.xml"}})},
                      {QStringLiteral("word/document.xml"),
                       kXml + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                           + body + "</w:body></w:document>"}});
}

// Makes one sheet whose first column holds one inline-string cell per row, in row order. Each
// row's height and the column's width are set so that the text stays large.
QByteArray spreadsheet(const QStringList& rows)
{
    QByteArray data;
    for (int i = 0; i < rows.size(); ++i) {
        const QByteArray r = QByteArray::number(i + 1);
        data += "<row r=\"" + r + "\" ht=\"60\" customHeight=\"1\"><c r=\"A" + r + "\" s=\"1\" t=\"inlineStr\"><is><t>"
            + escaped(rows[i]) + "</t></is></c></row>";
    }
    // Style 1, which every cell uses, is the second cell format: font 1 with the larger size, and
    // fill 2. The none and gray125 fills take places 0 and 1 before it.
    const QByteArray styles = kXml
        + "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font><font><sz val=\"36\"/><name "
          "val=\"Calibri\"/></font></fonts>"
          "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
          "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF1F4E9A\"/></patternFill></fill></fills>"
          "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
          "<cellXfs count=\"2\"><xf/><xf fontId=\"1\" fillId=\"2\" applyFont=\"1\" applyFill=\"1\"/></cellXfs></styleSheet>";
    return storedZip(
        {{QStringLiteral("[Content_Types].xml"),
          contentTypes(
              {{"/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
               {"/xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"},
               {"/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"}})},
         {QStringLiteral("_rels/.rels"), relationships({{"officeDocument", "xl/workbook.xml"}})},
         {QStringLiteral("xl/workbook.xml"),
          kXml
              + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"Sheet1\" "
                "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          relationships({{"worksheet", "worksheets/sheet1.xml"}, {"styles", "styles.xml"}})},
         {QStringLiteral("xl/styles.xml"), styles},
         {QStringLiteral("xl/worksheets/sheet1.xml"),
          kXml
              + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cols><col min=\"1\" max=\"1\" "
                "width=\"60\" customWidth=\"1\"/></cols><sheetData>"
              + data + "</sheetData></worksheet>"}});
}

// Draws one A5 page per string through QPdfWriter into the returned bytes. The writer starts on a
// page, so only the pages after the first call newPage().
QByteArray pdfDocument(const QStringList& pages)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        const QRect page = painter.viewport();
        // The band is the middle third of the page, and the text is a third of the band's height.
        // For a viewport 600 high, the band runs from 200 to 400 with 66-pixel text.
        const QRect band(0, page.height() / 3, page.width(), page.height() / 3);
        painter.fillRect(band, QColor(0x1f, 0x4e, 0x9a));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(band.height() / 3);
        painter.setFont(font);
        painter.drawText(band, Qt::AlignCenter, pages[i]);
    }
    // Ending the painter finishes the PDF into the buffer; before that, the bytes are incomplete.
    painter.end();
    return out;
}

QByteArray writtenPdf(int count, QSizeF points, const QByteArray& content)
{
    // Objects 1 the catalogue, 2 the root of the page tree, 3 the content; then the tree's
    // branches of up to kLeaves pages each, every one followed by its pages.
    constexpr int kLeaves = 250;
    // For 600 pages there are three branches: object 4 with pages 5 to 254, object 255 with pages
    // 256 to 505, and object 506 with its 100 pages 507 to 606. A count of 0 gives no branches and
    // an empty tree.
    const int branches = (count + kLeaves - 1) / kLeaves;
    QList<QByteArray> objects{"<</Type/Catalog/Pages 2 0 R>>", QByteArray(),
                              "<</Length " + QByteArray::number(content.size()) + ">>stream\n" + content + "\nendstream"};
    QByteArray rootKids;
    for (int b = 0; b < branches; ++b) {
        // A branch takes the next free object number, since the list holds the objects in order
        // from 1.
        const int branch = int(objects.size()) + 1;
        const int pages = std::min(kLeaves, count - b * kLeaves);
        rootKids += QByteArray::number(branch) + " 0 R ";
        QByteArray kids;
        for (int p = 1; p <= pages; ++p)
            kids += QByteArray::number(branch + p) + " 0 R ";
        objects.append("<</Type/Pages/Parent 2 0 R/Count " + QByteArray::number(pages) + "/Kids[" + kids + "]>>");
        for (int p = 0; p < pages; ++p)
            objects.append("<</Type/Page/Parent " + QByteArray::number(branch) + " 0 R/Contents 3 0 R>>");
    }
    // The root is filled in last, once every branch's number is known. It carries the total page
    // count and the media box that the pages inherit.
    objects[1] = "<</Type/Pages/Count " + QByteArray::number(count) + "/MediaBox[0 0 " + QByteArray::number(points.width()) + ' '
        + QByteArray::number(points.height()) + "]/Kids[" + rootKids + "]>>";
    QByteArray out = "%PDF-1.4\n";
    // Entry 0 is the free head of the xref table, so Size counts one more than there are objects.
    QByteArray xref = "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Each xref entry is the object's byte offset padded to ten digits, taken before the
        // object is appended.
        xref += QByteArray::number(out.size()).rightJustified(10, '0') + " 00000 n \n";
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype start = out.size();
    return out + xref + "trailer\n<</Size " + QByteArray::number(objects.size() + 1) + "/Root 1 0 R>>\nstartxref\n"
        + QByteArray::number(start) + "\n%%EOF\n";
}

namespace {

// Writes big-endian, as TrueType fields are.
void be16(QByteArray& out, quint32 v)
{
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

void be32(QByteArray& out, quint32 v)
{
    be16(out, v >> 16);
    be16(out, v & 0xFFFF);
}

// Computes the TrueType table checksum: the bytes are zero-padded to a multiple of four and summed
// as big-endian 32-bit words with wrap-around. A five-byte table, for example, is padded with
// three zeros and read as two words.
quint32 tableSum(const QByteArray& table)
{
    QByteArray padded = table;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += quint32(quint8(padded[i])) << 24 | quint32(quint8(padded[i + 1])) << 16 | quint32(quint8(padded[i + 2])) << 8
            | quint32(quint8(padded[i + 3]));
    return sum;
}

// Produces UTF-16 big-endian code units, as the name table's Windows records hold them.
QByteArray utf16be(const QString& text)
{
    QByteArray out;
    for (const QChar c : text)
        be16(out, c.unicode());
    return out;
}

} // namespace

// Builds a TrueType font in which each of the 26 capitals maps to its own copy of the same filled
// square, with glyph 0 left empty. The tables are built in memory, then the directory and the file
// checksum are added.
QByteArray squareFont(const QString& family)
{
    constexpr int kEm = 1000;
    // The square: its outer contour clockwise, every point on the curve, 16-bit deltas.
    const int square[4][2] = {{50, -100}, {50, 800}, {950, 800}, {950, -100}};
    // One simple glyph: a contour count of one, the bounding box, the index of the last point, no
    // instructions, four on-curve flags, then x and y as deltas from the point before. The x
    // deltas are 50, 0, 900, 0 and the y deltas are -100, 900, 0, -900, for 34 bytes in all.
    QByteArray glyph;
    be16(glyph, 1);
    for (const int v : {50, -100, 950, 800})
        be16(glyph, quint32(quint16(qint16(v))));
    be16(glyph, 3);
    be16(glyph, 0);
    glyph.append(QByteArray(4, '\x01'));
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 4; ++i)
            be16(glyph, quint32(quint16(qint16(square[i][axis] - (i ? square[i - 1][axis] : 0)))));

    // The checksum adjustment stays zero while the tables are summed, and is patched once the
    // whole file exists.
    QByteArray head;
    be32(head, 0x00010000);
    be32(head, 0x00010000);
    be32(head, 0); // checksum adjustment, set below
    be32(head, 0x5F0F3CF5);
    be16(head, 0x000B);
    be16(head, kEm);
    head.append(QByteArray(16, '\0')); // created, modified
    for (const int v : {50, -100, 950, 800})
        be16(head, quint32(quint16(qint16(v))));
    be16(head, 0); // style
    be16(head, 8);
    be16(head, 2);
    be16(head, 0); // short offsets
    be16(head, 0);

    // The empty glyph the format asks for first, then one square for each capital: the suite's
    // PDF export keeps no glyph that a font draws for more than one character.
    constexpr int kGlyphs = 1 + 26;
    QByteArray hhea;
    be32(hhea, 0x00010000);
    for (const int v : {900, -200, 0, kEm, 50, 50, 950, 1, 0, 0, 0, 0, 0, 0, 0, kGlyphs})
        be16(hhea, quint32(quint16(qint16(v))));

    QByteArray maxp;
    be32(maxp, 0x00010000);
    for (const int v : {kGlyphs, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0})
        be16(maxp, quint32(v));

    QByteArray os2;
    be16(os2, 4);
    for (const int v : {kEm, 400, 5, 0 /* installable: any use allowed */, 650, 700, 0, 140, 650, 700, 0, 480, 50, 250, 0})
        be16(os2, quint32(quint16(qint16(v))));
    os2.append(QByteArray(10, '\0')); // panose
    be32(os2, 1); // Basic Latin
    be32(os2, 0);
    be32(os2, 0);
    be32(os2, 0);
    os2.append("ZRVO");
    for (const int v : {0x40, int('A'), int('Z'), 900, -200, 0, 900, 200})
        be16(os2, quint32(quint16(qint16(v))));
    be32(os2, 1); // Latin 1
    be32(os2, 0);
    for (const int v : {500, 700, 0, 32, 1})
        be16(os2, quint32(v));

    // Every glyph advances a full em with a left bearing of 50. loca gets kGlyphs + 1 halved
    // offsets: 0 and 0 bracket the empty glyph 0, then 17, 34 and so on, so glyph 1 spans bytes 0
    // to 34 of glyf. Halving works because the glyph's 34 bytes are even.
    QByteArray hmtx;
    QByteArray loca;
    be16(loca, 0);
    for (int i = 0; i < kGlyphs; ++i) {
        be16(hmtx, kEm);
        be16(hmtx, 50);
        be16(loca, quint32(i * glyph.size() / 2));
    }

    // The capitals to their squares, A to the first (one segment), and the end segment.
    QByteArray cmap;
    // There is one encoding record, Windows Unicode BMP, whose subtable starts 12 bytes in, right
    // after the four-byte header and this eight-byte record.
    be16(cmap, 0);
    be16(cmap, 1);
    be16(cmap, 3);
    be16(cmap, 1);
    be32(cmap, 12);
    QByteArray format4;
    // One segment runs from A to Z, plus the closing 0xFFFF segment. A delta of 1 - 'A' maps A
    // (65) to glyph 1 and Z (90) to glyph 26, and the end segment's delta of 1 takes 0xFFFF to
    // glyph 0.
    for (const int v : {2 * 2, 4, 1, 0, int('Z'), 0xFFFF, 0, int('A'), 0xFFFF, 1 - int('A'), 1, 0, 0})
        be16(format4, quint32(quint16(qint16(v))));
    QByteArray subtable;
    be16(subtable, 4);
    be16(subtable, quint32(6 + format4.size()));
    be16(subtable, 0);
    cmap += subtable + format4;

    QByteArray name;
    const QList<QPair<int, QString>> names{
        {1, family}, {2, QStringLiteral("Regular")}, {3, family + QStringLiteral("-Regular")}, {4, family}, {6, family}};
    QByteArray strings;
    be16(name, 0);
    be16(name, quint32(names.size()));
    // The strings start after the six-byte header and one 12-byte record per name. Each record
    // gives its string's length and its offset within that area.
    be16(name, quint32(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
        const QByteArray encoded = utf16be(text);
        for (const int v : {3, 1, 0x409, id, int(encoded.size()), int(strings.size())})
            be16(name, quint32(v));
        strings += encoded;
    }
    name += strings;

    QByteArray post;
    be32(post, 0x00030000);
    be32(post, 0);
    be16(post, quint32(quint16(qint16(-100))));
    be16(post, 50);
    post.append(QByteArray(20, '\0'));

    // The tables are listed in ascending tag order, which puts OS/2 first because capitals sort
    // before lower case.
    const QList<QPair<QByteArray, QByteArray>> tables{{"OS/2", os2}, {"cmap", cmap}, {"glyf", glyph.repeated(kGlyphs - 1)}, {"head", head},
                                                      {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp},
                                                      {"name", name}, {"post", post}};
    QByteArray font;
    be32(font, 0x00010000);
    be16(font, quint32(tables.size()));
    // The search fields for 10 tables: 16 times the largest power of two not above 10 is 128, its
    // logarithm is 3, and 160 - 128 leaves 32.
    for (const int v : {128, 3, int(tables.size()) * 16 - 128})
        be16(font, quint32(v));
    QByteArray data;
    qsizetype headAt = 0;
    // Table data starts after the 12-byte header and one 16-byte record per table, which is 172
    // bytes for 10 tables. Each table is padded to four bytes so the next offset stays aligned.
    const qsizetype start = 12 + 16 * tables.size();
    for (const auto& [tag, table] : tables) {
        if (tag == "head")
            headAt = start + data.size();
        font += tag;
        be32(font, tableSum(table));
        be32(font, quint32(start + data.size()));
        be32(font, quint32(table.size()));
        data += table + QByteArray((4 - table.size() % 4) % 4, '\0');
    }
    font += data;
    // The whole file is summed while the adjustment is still zero, and the result is written
    // big-endian into head at byte 8. The head checksum in the directory therefore stays the one
    // computed without it.
    const quint32 adjustment = 0xB1B0AFBAu - tableSum(font);
    for (int i = 0; i < 4; ++i)
        font[headAt + 8 + i] = char((adjustment >> (24 - 8 * i)) & 0xFF);
    return font;
}

// Makes an OpenDocument text of one 72-point paragraph in the family. With font bytes, the family
// points at a copy stored as Fonts/<family>.ttf inside the package; with none, the family is only
// named.
QByteArray textWithFont(const QString& family, const QByteArray& font, const QString& line)
{
    const QByteArray name = escaped(family);
    const QByteArray kept = "Fonts/" + name + ".ttf";
    const QByteArray source = font.isEmpty() ? QByteArray()
                                             : "<svg:font-face-src><svg:font-face-uri xlink:href=\"" + kept
            + "\" xlink:type=\"simple\"><svg:font-face-format svg:string=\"truetype\"/></svg:font-face-uri></svg:font-face-src>";
    const QByteArray content = "<office:font-face-decls><style:font-face style:name=\"" + name + "\" svg:font-family=\"" + name
        + "\">" + source + "</style:font-face></office:font-face-decls>"
          "<office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties style:font-name=\""
        + name + "\" fo:font-size=\"72pt\"/></style:style></office:automatic-styles>"
                 "<office:body><office:text><text:p text:style-name=\"P1\">"
        + escaped(line) + "</text:p></office:text></office:body>";
    QList<QPair<QString, QByteArray>> files;
    if (!font.isEmpty())
        files << qMakePair(QString::fromUtf8(kept), font);
    return odfPackage(QStringLiteral("application/vnd.oasis.opendocument.text"), content, files);
}

// Makes a Word document of one 144 half-point line in the family, with the font embedded as its
// regular face when bytes are given.
QByteArray wordTextWithFont(const QString& family, const QByteArray& font, const QString& line)
{
    const QByteArray name = escaped(family);
    // The font is kept as Word keeps it: its first 32 bytes mixed with its key, the key's bytes
    // read from the end of its text.
    const QByteArray key = "{0123ABCD-4567-89EF-0A1B-2C3D4E5F6A7B}";
    QByteArray obfuscated = font;
    // Each of 16 key bytes, parsed from a pair of hex digits at the kAt position, is xored into
    // font byte i and into byte i + 16. Fonts shorter than 32 bytes are stored unchanged.
    for (int i = 0; i < 16 && obfuscated.size() >= 32; ++i) {
        static constexpr int kAt[16] = {35, 33, 31, 29, 27, 25, 22, 20, 17, 15, 12, 10, 7, 5, 3, 1};
        const char mixed = char(key.mid(kAt[i], 2).toUInt(nullptr, 16));
        obfuscated[i] = char(obfuscated[i] ^ mixed);
        obfuscated[i + 16] = char(obfuscated[i + 16] ^ mixed);
    }
    const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // The font table entry refers to rId1 of its own rels part and names the same key that the
    // mixing above used.
    const QByteArray embedded = font.isEmpty() ? QByteArray() : "<w:embedRegular r:id=\"rId1\" w:fontKey=\"" + key + "\"/>";
    QList<QPair<QString, QByteArray>> parts{
        {QStringLiteral("[Content_Types].xml"),
         contentTypes({{"/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"},
                       {"/word/fontTable.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml"},
                       {"/word/fonts/font1.odttf", "application/vnd.openxmlformats-officedocument.obfuscatedFont"}})},
        {QStringLiteral("_rels/.rels"), relationships({{"officeDocument", "word/document.xml"}})},
        {QStringLiteral("word/_rels/document.xml.rels"), relationships({{"fontTable", "fontTable.xml"}})},
        {QStringLiteral("word/fontTable.xml"),
         kXml + "<w:fonts " + w + "><w:font w:name=\"" + name + "\">" + embedded + "</w:font></w:fonts>"},
        {QStringLiteral("word/document.xml"),
         kXml + "<w:document " + w + "><w:body><w:p><w:r><w:rPr><w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name
             + "\"/><w:sz w:val=\"144\"/></w:rPr><w:t>" + escaped(line) + "</w:t></w:r></w:p></w:body></w:document>"}};
    // Without font bytes, neither the font part nor its rels part is written.
    if (!font.isEmpty()) {
        parts << qMakePair(QStringLiteral("word/_rels/fontTable.xml.rels"), relationships({{"font", "fonts/font1.odttf"}}));
        parts << qMakePair(QStringLiteral("word/fonts/font1.odttf"), obfuscated);
    }
    return storedZip(parts);
}

// Returns a string fixed at build time through a macro.
QString hungryConverter() { return QStringLiteral(ZARVO_HUNGRY_CONVERTER); }

QString gateProbe() { return QStringLiteral(ZARVO_GATE_PROBE); }

// Installs a shell script as the converter named by ZARVO_OFFICE_CONVERTER. The script prints
// ready, then reads lines of three tab-separated fields into what, input and output, and runs the
// given body for each line. Returns false when the file cannot be written or the variable cannot
// be set.
bool useStandInConverter(const QString& folder, const QByteArray& shellBody)
{
    // A file of its own each time: a converter still running keeps reading its script, and is
    // told apart from the next stand-in by its path.
    static int made = 0;
    // The counter is shared across the whole process, so the paths go converter-1, converter-2 and
    // so on, across all folders.
    const QString path = folder + QStringLiteral("/converter-%1").arg(++made);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)
        || script.write("#!/bin/sh\n"
                        // The converter is started with no programs on its path; the stand-in's
                        // commands find theirs, and the path it was given is kept for a look.
                        "GIVEN_PATH=\"$PATH\"\nexport GIVEN_PATH\nPATH=/usr/local/bin:/usr/bin:/bin\n"
                        "echo ready\nwhile IFS='\t' read -r what input output; do\n"
                        + shellBody + "\ndone\n")
               < 0)
        return false;
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return qputenv("ZARVO_OFFICE_CONVERTER", path.toUtf8());
}

// Creates the folder if needed and takes an exclusive, non-blocking lock on its .lock file.
// Returns the descriptor, which holds the lock until it is closed, or -1 when another holder has
// the lock or the file cannot be opened.
int holdFolder(const QString& path)
{
    QDir().mkpath(path);
    // O_CLOEXEC keeps programs started later from inheriting the descriptor, and with it the lock.
    const int lock = ::open(QFile::encodeName(path + QStringLiteral("/.lock")).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return -1;
    }
    return lock;
}

} // namespace zvtest
