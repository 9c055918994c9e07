/*
 * Builds demo teaching documents from a DemoMediaItem: a 4:3 presentation and a word-processing
 * worksheet, both written as Office Open XML parts zipped with minizip, and a one-page A4 PDF
 * painted with QPainter. Shared helpers choose the content by the item's kind. With no lesson, the
 * points are the questions themselves. With sums, each line ending in "=" becomes a fill-in blank.
 * Points with no Han character get listen-and-repeat tasks. The two Office writers assemble
 * escaped XML strings and pass the ordered parts to writeZip, which replaces the target only once
 * every step has succeeded. Every writer answers an empty string on success and a "cannot write"
 * message otherwise.
 */
#include "DemoDocuments.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <minizip/zip.h>

#include <utility>

namespace DemoDocuments {

namespace {

// The CJK face every machine of the project has (fonts-noto-cjk); a reader without it
// substitutes its own.
const QString kFace = QStringLiteral("Noto Sans CJK SC");
// Hex RGB without '#', the form the srgbClr val attributes take.
const QString kGreen = QStringLiteral("3C8D6E");
const QString kInk = QStringLiteral("333333");

// Escapes &, <, > and " so item text can go into both element text and attribute values.
QString xml(const QString& s) { return s.toHtmlEscaped(); }

// A zip of the parts, in order ([Content_Types].xml first, as readers expect), with one fixed
// date so that the same seed makes the same bytes.
QString writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& parts)
{
    // Creates the target's directory first, or zipOpen64 could not create the side file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The archive is built beside the target, so a failure never leaves a half-written file at
    // `path`. A file already at `path` is touched only once the archive is complete.
    const QString partial = path + QStringLiteral(".zip-part");
    zipFile zip = zipOpen64(QFile::encodeName(partial).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return QStringLiteral("cannot write %1").arg(partial);
    bool ok = true;
    // Entries go in list order. Once `ok` is false, the && chain stops opening further entries,
    // although the loop still runs to the end.
    for (const auto& [name, bytes] : parts) {
        // Value-initialised, so the attribute fields and the date fields not set below are zero.
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mon = 8; // September (months count from 0)
        info.tmz_date.tm_mday = 1;
        // Each entry must open, write and close with ZIP_OK. The byte count is passed as unsigned,
        // as zipWriteInFileInZip takes it.
        ok = ok
            && zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION, 0)
                == ZIP_OK
            && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose runs even after a failed entry, so the side file is closed before it is removed.
    // Its result is folded into `ok`.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    // QFile::rename does not overwrite an existing file, hence the remove first. Any failure
    // deletes the side file and reports the target path.
    if (!ok || (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        return QStringLiteral("cannot write %1").arg(path);
    }
    return {};
}

// Encodes the picture to PNG in memory, for the presentation's single media part.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Title and subject are escaped. The creator, language and creation time are fixed, so the same
// item gives the same bytes.
QByteArray coreProperties(const QString& title, const QString& subject)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
               "<dc:title>%1</dc:title><dc:subject>%2</dc:subject><dc:creator>王老师</dc:creator><dc:language>zh-CN</dc:language>"
               "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-09-01T08:00:00Z</dcterms:created>"
               "</cp:coreProperties>")
        .arg(xml(title), xml(subject))
        .toUtf8();
}

// rId1 points to the main part with the given relationship type, and rId2 to docProps/core.xml,
// which both Office writers always include.
QByteArray packageRelationships(const QString& mainPart, const QString& mainType)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/%1\" Target=\"%2\"/>"
                          "<Relationship Id=\"rId2\" "
                          "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
                          "Target=\"docProps/core.xml\"/></Relationships>")
        .arg(mainType, mainPart)
        .toUtf8();
}

// True at the first Han character in any string, and false for an empty list. This split decides
// between character tasks and listen-and-repeat tasks throughout the file.
bool hasHan(const QStringList& texts)
{
    for (const QString& t : texts)
        for (const QChar c : t)
            if (c.script() == QChar::Script_Han)
                return true;
    return false;
}

// The exercises of a lesson (or the questions of a homework), then what is to be done at home.
QStringList exercisesOf(const DemoMediaItem& item)
{
    // With no lesson, the points are returned as they are, as the questions of a homework.
    QStringList out;
    if (item.lesson.isEmpty())
        return item.points;
    if (item.sums) {
        for (const QString& sum : item.points)
            out.append(asExercise(sum));
        return out;
    }
    // mid(0, 3) takes whatever exists, so fewer than three points still give a line.
    if (!hasHan(item.points)) {
        out.append(QStringLiteral("听录音，跟读：") + item.points.mid(0, 3).join(QStringLiteral("  ")));
        out.append(QStringLiteral("同桌两人用本课的句子对话。"));
        return out;
    }
    // Up to four points joined by an ideographic space, then a sentence task using the second
    // point. It falls back to the first point when there is only one, and to an empty string when
    // there are none.
    out.append(QStringLiteral("读一读：") + item.points.mid(0, 4).join(QStringLiteral("　")));
    out.append(QStringLiteral("用“%1”说一句话。").arg(item.points.value(1, item.points.value(0))));
    out.append(QStringLiteral("想一想：课文写了什么？"));
    return out;
}

QStringList homeworkOf(const DemoMediaItem& item)
{
    // Without a lesson, the homework is the item's text, or a general line when the text is empty.
    if (item.lesson.isEmpty())
        return {item.text.isEmpty() ? QStringLiteral("认真完成老师布置的练习。") : item.text};
    if (item.sums)
        return {QStringLiteral("完成练习册上本课的练习。"), QStringLiteral("和家长说一说，生活中哪里用到了今天学的知识。")};
    if (!hasHan(item.points))
        return {QStringLiteral("听录音跟读三遍。"), QStringLiteral("把今天学的句子说给家长听。")};
    return {QStringLiteral("朗读课文三遍。"), QStringLiteral("抄写本课的词语，每个两遍。")};
}

// ---- Presentation -------------------------------------------------------------------------

// Slides are 4:3, in EMU (914400 to the inch).
constexpr qint64 kSlideW = 9144000, kSlideH = 6858000;

// One paragraph holding one run of text. `points` is a size in points, written as hundredths in
// sz. `align` takes the algn values such as "l", "r" and "ctr".
struct Run {
    QString text;
    int points = 20;
    bool bold = false;
    QString colour = kInk;
    QString align = QStringLiteral("l");
};

// Every Run becomes its own paragraph with 6 pt before it (spcPts counts hundredths of a point).
// Both the Latin and East Asian faces are set, so Chinese and Latin letters share kFace.
QString runsXML(const QList<Run>& paragraphs)
{
    QString out;
    for (const Run& p : paragraphs)
        out += QStringLiteral("<a:p><a:pPr algn=\"%1\"><a:spcBef><a:spcPts val=\"600\"/></a:spcBef></a:pPr>"
                              "<a:r><a:rPr lang=\"zh-CN\" altLang=\"en-US\" sz=\"%2\" b=\"%3\" dirty=\"0\">"
                              "<a:solidFill><a:srgbClr val=\"%4\"/></a:solidFill>"
                              "<a:latin typeface=\"%5\"/><a:ea typeface=\"%5\"/></a:rPr><a:t>%6</a:t></a:r></a:p>")
                   .arg(p.align)
                   .arg(p.points * 100)
                   .arg(p.bold ? 1 : 0)
                   .arg(p.colour, kFace, xml(p.text));
    return out;
}

// Collects shape XML for one slide. Shape ids start at 2, because id 1 belongs to the group shape
// that toXML writes around them.
class Slide {
public:
    explicit Slide(QString background) : m_background(std::move(background)) { }
    // Without a fill, the shape is an unfilled rectangle with its text at the top. With a fill, it
    // is a filled rounded rectangle with its text centred vertically. The multi-argument arg fills
    // %6 to %9 by number, so the anchor, written before %8, takes the last argument. The insets
    // are 182880 EMU (0.2 in) at the sides and 91440 EMU (0.1 in) at top and bottom.
    void text(qint64 x, qint64 y, qint64 w, qint64 h, const QList<Run>& paragraphs, const QString& fill = {})
    {
        // Pre-increment keeps ids unique within the slide, whatever order text, band and picture
        // are called in.
        const int id = ++m_lastId;
        m_shapes
            += QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"文本 %1\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
                              "<p:spPr><a:xfrm><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></a:xfrm>"
                              "<a:prstGeom prst=\"%6\"><a:avLst/></a:prstGeom>%7</p:spPr>"
                              "<p:txBody><a:bodyPr wrap=\"square\" lIns=\"182880\" tIns=\"91440\" rIns=\"182880\" bIns=\"91440\" "
                              "anchor=\"%9\">"
                              "<a:normAutofit/></a:bodyPr><a:lstStyle/>%8</p:txBody></p:sp>")
                   .arg(id)
                   .arg(x)
                   .arg(y)
                   .arg(w)
                   .arg(h)
                   .arg(fill.isEmpty() ? QStringLiteral("rect") : QStringLiteral("roundRect"),
                        fill.isEmpty() ? QStringLiteral("<a:noFill/>")
                                       : QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>").arg(fill),
                        runsXML(paragraphs), fill.isEmpty() ? QStringLiteral("t") : QStringLiteral("ctr"));
    }
    // A full-width rectangle with no outline, used for the heading band.
    void band(qint64 y, qint64 h, const QString& fill)
    {
        const int id = ++m_lastId;
        m_shapes += QStringLiteral(
                        "<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"色带 %1\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
                        "<p:spPr><a:xfrm><a:off x=\"0\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>"
                        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"%5\"/></a:solidFill>"
                        "<a:ln><a:noFill/></a:ln></p:spPr></p:sp>")
                        .arg(id)
                        .arg(y)
                        .arg(kSlideW)
                        .arg(h)
                        .arg(fill);
    }
    // The picture of the presentation's media (relationship rId2 of every slide that shows it).
    void picture(qint64 x, qint64 y, qint64 w, qint64 h, const QString& description)
    {
        const int id = ++m_lastId;
        m_shapes += QStringLiteral("<p:pic><p:nvPicPr><p:cNvPr id=\"%1\" name=\"图片 %1\" descr=\"%6\"/><p:cNvPicPr><a:picLocks "
                                   "noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
                                   "<p:blipFill><a:blip r:embed=\"rId2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
                                   "<p:spPr><a:xfrm><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></a:xfrm>"
                                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>")
                        .arg(id)
                        .arg(x)
                        .arg(y)
                        .arg(w)
                        .arg(h)
                        .arg(xml(description));
        // Makes writePresentation add the image relationship to this slide's rels.
        m_hasPicture = true;
    }
    bool hasPicture() const { return m_hasPicture; }
    // The background is a solid colour, and the shapes follow the group properties inside the
    // shape tree.
    QByteArray toXML() const
    {
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                   "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                   "<p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>"
                   "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                   "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt "
                   "cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>"
                   "%2</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>")
            .arg(m_background, m_shapes)
            .toUtf8();
    }

private:
    QString m_background;
    QString m_shapes;
    // Starts at 1, the id reserved for the tree's group shape.
    int m_lastId = 1;
    bool m_hasPicture = false;
};

// A content slide: the green heading band, the lesson's name at the foot.
Slide contentSlide(const QString& heading, const QString& footer)
{
    Slide s(QStringLiteral("FFFBEF"));
    // The band is 1143000 EMU (1.25 in) high. The heading sits inside it, 0.5 in from each side,
    // in white 32 pt bold.
    s.band(0, 1143000, kGreen);
    s.text(457200, 182880, kSlideW - 914400, 822960, {{heading, 32, true, QStringLiteral("FFFFFF")}});
    // The footer sits 594360 EMU above the bottom edge, grey and right-aligned.
    s.text(457200, kSlideH - 594360, kSlideW - 914400, 457200,
           {{footer, 14, false, QStringLiteral("888888"), QStringLiteral("r")}});
    return s;
}

// Numbers the lines from 1 as "1. …". The other Run fields keep their defaults: not bold, ink
// colour, left-aligned.
QList<Run> numbered(const QStringList& lines, int points)
{
    QList<Run> out;
    for (int i = 0; i < lines.size(); ++i)
        out.append({QStringLiteral("%1. %2").arg(i + 1).arg(lines[i]), points});
    return out;
}

// Slides come in this order: cover, points (when there are any), picture, classroom practice
// (lessons only), homework (always).
QList<Slide> slidesOf(const DemoMediaItem& item, const QImage& picture)
{
    const QString title = item.lesson.isEmpty() ? item.caption : item.lesson;
    const QString kind = item.lesson.isEmpty() ? QStringLiteral("课件") : QStringLiteral("教学课件");
    QList<Slide> slides;

    Slide cover(kGreen);
    cover.text(685800, 1600200, kSlideW - 1371600, 1600200, {{title, 44, true, QStringLiteral("FFFFFF"), QStringLiteral("ctr")}});
    cover.text(685800, 3383280, kSlideW - 1371600, 640080,
               {{item.subtitle, 20, false, QStringLiteral("E8F3EE"), QStringLiteral("ctr")}});
    // A centred white card: 2971800 + 3200400 + 2971800 = 9144000, so both margins are equal.
    cover.text(2971800, 4480560, kSlideW - 5943600, 685800, {{kind, 24, true, kGreen, QStringLiteral("ctr")}},
               QStringLiteral("FFFFFF"));
    slides.append(cover);

    if (!item.points.isEmpty()) {
        Slide points = contentSlide(pointsHeading(item), title);
        // Two columns of points, in cards, when there are many.
        const int perColumn = item.points.size() > 4 ? (int(item.points.size()) + 1) / 2 : int(item.points.size());
        const int size = item.sums || !hasHan(item.points) ? 28 : 32;
        // Stops once a column would start past the end. With 7 points, columns start at 0 and 4,
        // and 8 ends the loop, so at most two columns are built.
        for (int column = 0; column * perColumn < item.points.size(); ++column) {
            QList<Run> runs;
            for (const QString& p : item.points.mid(column * perColumn, perColumn))
                runs.append({p, size, true, kInk, QStringLiteral("ctr")});
            // One column is kSlideW − 1828800 = 7315200 wide. Each of two columns is (9144000 −
            // 1371600)/2 − 228600 = 3657600 wide, so the second starts at 685800 + 3657600 +
            // 457200 = 4800600.
            const qint64 w = perColumn == item.points.size() ? kSlideW - 1828800 : (kSlideW - 1371600) / 2 - 228600;
            points.text(685800 + column * (w + 457200), 1463040, w, kSlideH - 2377440, runs, QStringLiteral("FFFFFF"));
        }
        slides.append(points);
    }

    Slide look = contentSlide(item.lesson.isEmpty() ? QStringLiteral("看一看") : QStringLiteral("看图说一说"), title);
    // The picture is 4114800 EMU (4.5 in) high, and its width keeps the image's aspect. For
    // example, 800×600 gives 5486400, capped at 7772400. A zero-height image falls back to a
    // square.
    const qint64 pictureH = kSlideH - 2743200;
    const qint64 pictureW
        = picture.height() > 0 ? qMin(kSlideW - 1371600, pictureH * picture.width() / picture.height()) : pictureH;
    look.picture((kSlideW - pictureW) / 2, 1371600, pictureW, pictureH, title);
    // The caption line sits 91440 EMU (0.1 in) below the picture.
    look.text(685800, 1371600 + pictureH + 91440, kSlideW - 1371600, 548640,
              {{item.lesson.isEmpty() ? item.caption : QStringLiteral("说一说：图上画了什么？"), 20, false, kInk,
                QStringLiteral("ctr")}});
    slides.append(look);

    const QStringList exercises = exercisesOf(item);
    // Items without a lesson have no practice slide, since their points already served as the
    // questions.
    if (!item.lesson.isEmpty() && !exercises.isEmpty()) {
        Slide practice = contentSlide(QStringLiteral("课堂练习"), title);
        practice.text(685800, 1463040, kSlideW - 1371600, kSlideH - 2377440, numbered(exercises, 26));
        slides.append(practice);
    }

    Slide home = contentSlide(QStringLiteral("课后作业"), title);
    home.text(685800, 1463040, kSlideW - 1371600, kSlideH - 2377440, numbered(homeworkOf(item), 26));
    slides.append(home);
    return slides;
}

// The theme's colour, font and format schemes. Each style list gets three identical entries, all
// using the phClr placeholder colour.
QByteArray themeXML()
{
    QString colours;
    const std::pair<const char*, const char*> scheme[]
        = {{"dk2", "1F4E3D"},     {"lt2", "FFFBEF"},     {"accent1", "3C8D6E"}, {"accent2", "F9C24A"}, {"accent3", "C98B3C"},
           {"accent4", "7FB8E8"}, {"accent5", "A85A2A"}, {"accent6", "9BA87A"}, {"hlink", "2F6FB0"},   {"folHlink", "7A4FA0"}};
    for (const auto& [name, rgb] : scheme)
        colours += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>").arg(QLatin1String(name), QLatin1String(rgb));
    const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    const QString line = QStringLiteral("<a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>");
    const QString font = QStringLiteral("<a:latin typeface=\"%1\"/><a:ea typeface=\"%1\"/><a:cs typeface=\"\"/>").arg(kFace);
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"课件\"><a:themeElements>"
               "<a:clrScheme name=\"课件\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
               "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>%1</a:clrScheme>"
               "<a:fontScheme name=\"课件\"><a:majorFont>%2</a:majorFont><a:minorFont>%2</a:minorFont></a:fontScheme>"
               "<a:fmtScheme name=\"课件\"><a:fillStyleLst>%3%3%3</a:fillStyleLst><a:lnStyleLst>%4%4%4</a:lnStyleLst>"
               "<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>"
               "<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>%3%3%3</a:bgFillStyleLst></"
               "a:fmtScheme>"
               "</a:themeElements></a:theme>")
        .arg(colours, font, fill, line)
        .toUtf8();
}

// relationshipsXML appends the short type name, such as "slide" or "image", to this prefix.
const QString kRelationships = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString kPresentationNamespaces
    = QStringLiteral("xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                     "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"");
// The empty shape tree shared by the master and the layout. Content lives only in the slides.
const QString kEmptyTree = QStringLiteral("<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" "
                                          "name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>");

// Ids are numbered rId1, rId2, … in list order. Callers rely on this: the slide layout is rId1 and
// the picture is rId2 of a slide's rels.
QByteArray relationshipsXML(const QList<std::pair<QString, QString>>& typeAndTarget)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (int i = 0; i < typeAndTarget.size(); ++i)
        out += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2%3\" Target=\"%4\"/>")
                   .arg(i + 1)
                   .arg(kRelationships, typeAndTarget[i].first, typeAndTarget[i].second);
    return (out + QStringLiteral("</Relationships>")).toUtf8();
}

} // namespace

// The checks run in this order: no lesson, sums, no Han in the points, a subtitle containing 科学,
// and otherwise the default heading.
QString pointsHeading(const DemoMediaItem& item)
{
    if (item.lesson.isEmpty())
        return QStringLiteral("题目");
    if (item.sums)
        return QStringLiteral("算一算");
    if (!hasHan(item.points))
        return QStringLiteral("读一读");
    if (item.subtitle.contains(QStringLiteral("科学")))
        return QStringLiteral("关键词");
    return QStringLiteral("生字词");
}

QString asExercise(const QString& sum)
{
    // The last '=' is used, so "a=b=c" keeps "a=b=". A line with no '=' comes back unchanged.
    const qsizetype equals = sum.lastIndexOf(u'=');
    return equals < 0 ? sum : sum.left(equals + 1) + QStringLiteral(" （　　）");
}

QString writePresentation(const DemoMediaItem& item, const QImage& picture, const QString& path)
{
    const QList<Slide> slides = slidesOf(item, picture);
    const QString slideType = QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
    QString overrides, slideIds, presentationRels;
    QList<std::pair<QString, QByteArray>> slideParts;
    QList<std::pair<QString, QString>> presentationTargets{
        {QStringLiteral("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml")},
        {QStringLiteral("theme"), QStringLiteral("theme/theme1.xml")}};
    // For each slide this adds a content-type override, a presentation relationship, a slide id,
    // and the slide part with its rels.
    for (int i = 0; i < slides.size(); ++i) {
        const QString name = QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1);
        overrides += QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>").arg(name, slideType);
        presentationTargets.append({QStringLiteral("slide"), QStringLiteral("slides/slide%1.xml").arg(i + 1)});
        // Slide ids start at 256. The r:id is the target's position after appending: master and
        // theme take rId1 and rId2, so the first slide is rId3.
        slideIds += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(256 + i).arg(presentationTargets.size());
        slideParts.append({name, slides[i].toXML()});
        QList<std::pair<QString, QString>> rels{
            {QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")}};
        // Added second, so it becomes rId2, which picture() embeds.
        if (slides[i].hasPicture())
            rels.append({QStringLiteral("image"), QStringLiteral("../media/image1.png")});
        slideParts.append({QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1), relationshipsXML(rels)});
    }
    // The png default covers the media part. Slides get overrides because the xml default would
    // otherwise give them the generic type.
    const QString contentTypes
        = QStringLiteral(
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/>"
              "<Override PartName=\"/ppt/presentation.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
              "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
              "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
              "<Override PartName=\"/ppt/theme/theme1.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
              "<Override PartName=\"/docProps/core.xml\" "
              "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>%1</Types>")
              .arg(overrides);
    // The notes size takes the slide size swapped, which makes it a portrait page.
    const QString presentation = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                                "<p:presentation %1 saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId "
                                                "id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                                                "<p:sldIdLst>%2</p:sldIdLst><p:sldSz cx=\"%3\" cy=\"%4\" "
                                                "type=\"screen4x3\"/><p:notesSz cx=\"%4\" cy=\"%3\"/></p:presentation>")
                                     .arg(kPresentationNamespaces, slideIds)
                                     .arg(kSlideW)
                                     .arg(kSlideH);
    const QString master
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<p:sldMaster %1>%2<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
                         "accent2=\"accent2\" "
                         "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
                         "folHlink=\"folHlink\"/>"
                         "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst></p:sldMaster>")
              .arg(kPresentationNamespaces, kEmptyTree);
    const QString layout
        = QStringLiteral(
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<p:sldLayout %1 type=\"blank\" preserve=\"1\">%2<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>")
              .arg(kPresentationNamespaces, kEmptyTree);

    // Content types come first and the slide parts are appended after these. The PNG part is
    // written even for slides without a picture, since every slide's image relationship points to
    // it.
    QList<std::pair<QString, QByteArray>> parts{
        {QStringLiteral("[Content_Types].xml"), contentTypes.toUtf8()},
        {QStringLiteral("_rels/.rels"),
         packageRelationships(QStringLiteral("ppt/presentation.xml"), QStringLiteral("officeDocument"))},
        {QStringLiteral("docProps/core.xml"), coreProperties(item.caption, item.lesson)},
        {QStringLiteral("ppt/presentation.xml"), presentation.toUtf8()},
        {QStringLiteral("ppt/_rels/presentation.xml.rels"), relationshipsXML(presentationTargets)},
        {QStringLiteral("ppt/slideMasters/slideMaster1.xml"), master.toUtf8()},
        {QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
         relationshipsXML({{QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")},
                           {QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml")}})},
        {QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), layout.toUtf8()},
        {QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
         relationshipsXML({{QStringLiteral("slideMaster"), QStringLiteral("../slideMasters/slideMaster1.xml")}})},
        {QStringLiteral("ppt/theme/theme1.xml"), themeXML()},
        {QStringLiteral("ppt/media/image1.png"), png(picture)},
    };
    return writeZip(path, parts + slideParts);
}

// ---- Word-processing document ---------------------------------------------------------------

namespace {

// `halfPoints` goes into w:sz, so 24 is 12 pt. w:line is counted in 240ths of a line, so 300 is
// 1.25 lines and 400, used for lines to write on, is about 1.67. The 120 before and after is 6 pt.
QString paragraphXML(const QString& text, int halfPoints, bool bold = false, const QString& align = QStringLiteral("left"),
                     bool ruled = false)
{
    // A ruled paragraph is an empty line to write on: a line under it.
    // (Lines to write on that follow each other are one bordered group: "between" rules them all.)
    const QString border = ruled
        ? QStringLiteral("<w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"999999\"/>"
                         "<w:between w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"999999\"/></w:pBdr>")
        : QString();
    return QStringLiteral("<w:p><w:pPr>%1<w:spacing w:before=\"120\" w:after=\"120\" w:line=\"%2\" w:lineRule=\"auto\"/><w:jc "
                          "w:val=\"%3\"/></w:pPr>"
                          "<w:r><w:rPr><w:rFonts w:ascii=\"%4\" w:hAnsi=\"%4\" w:eastAsia=\"%4\"/>%5<w:sz w:val=\"%6\"/><w:szCs "
                          "w:val=\"%6\"/></w:rPr>"
                          "<w:t xml:space=\"preserve\">%7</w:t></w:r></w:p>")
        .arg(border, ruled ? QStringLiteral("400") : QStringLiteral("300"), align, kFace,
             bold ? QStringLiteral("<w:b/>") : QString())
        .arg(halfPoints)
        .arg(xml(text));
}

} // namespace

QString writeWordDocument(const DemoMediaItem& item, const QString& path)
{
    // The caption in 18 pt bold, centred.
    QString body = paragraphXML(item.caption, 36, true, QStringLiteral("center"));
    if (!item.subtitle.isEmpty())
        body += paragraphXML(item.subtitle, 24, false, QStringLiteral("center"));
    body += paragraphXML(QStringLiteral("班级：__________　　姓名：__________　　日期：__________"), 24);
    if (!item.text.isEmpty()) {
        body += paragraphXML(QStringLiteral("学习任务"), 28, true);
        body += paragraphXML(item.text, 24);
    }
    // With no lesson the points are the questions. Otherwise the questions are the exercises built
    // from the lesson.
    const QStringList questions = item.lesson.isEmpty() ? item.points : exercisesOf(item);
    static const QString numerals = QStringLiteral("一二三四五六七八九十");
    for (int i = 0; i < questions.size(); ++i) {
        // The numerals repeat after ten, so the eleventh question is numbered 一 again.
        body += paragraphXML(QStringLiteral("%1、%2").arg(numerals.at(i % numerals.size())).arg(questions[i]), 26, true);
        // Three empty ruled lines under each question, joined into one bordered group.
        for (int line = 0; line < 3; ++line)
            body += paragraphXML(QString(), 24, false, QStringLiteral("left"), true);
    }
    body += paragraphXML(QStringLiteral("家长签字：__________"), 24, false, QStringLiteral("right"));
    // An A4 page in twentieths of a point (11906×16838), with 1-inch top and bottom margins.
    const QString document
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>%1"
                         "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1304\" "
                         "w:bottom=\"1440\" w:left=\"1304\" "
                         "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>")
              .arg(body);
    const QString contentTypes
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                         "<Override PartName=\"/word/document.xml\" "
                         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                         "<Override PartName=\"/docProps/core.xml\" "
                         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>");
    // Only four parts: the package needs no styles part for these direct run properties.
    return writeZip(path,
                    {{QStringLiteral("[Content_Types].xml"), contentTypes.toUtf8()},
                     {QStringLiteral("_rels/.rels"),
                      packageRelationships(QStringLiteral("word/document.xml"), QStringLiteral("officeDocument"))},
                     {QStringLiteral("docProps/core.xml"), coreProperties(item.caption, item.subtitle)},
                     {QStringLiteral("word/document.xml"), document.toUtf8()}});
}

// ---- PDF ------------------------------------------------------------------------------------

namespace {

// Draws the text wrapped to the width from the top of the box; answers the height it took.
qreal drawWrapped(QPainter& p, const QRectF& box, const QString& text, const QFont& font)
{
    // Laid out against the painter's device, so the line metrics match the PDF's resolution.
    QTextLayout layout(text, font, p.device());
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Only the box's width and top-left are used. Its height does not limit the text.
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        // Lines are 1.3 times their height apart, and the returned height includes the gap after
        // the last line.
        y += line.height() * 1.3;
    }
    layout.endLayout();
    p.setFont(font);
    layout.draw(&p, box.topLeft());
    return y;
}

} // namespace

QString writePdf(const DemoMediaItem& item, const QImage& picture, const QString& path)
{
    // Creates the target directory first, so QPdfWriter has somewhere to write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    // At 144 dpi the pixel sizes below are 1/144 inch. The 174 mm of page width inside the margins
    // is about 986 pixels.
    pdf.setResolution(144);
    pdf.setTitle(item.caption);
    pdf.setCreator(QStringLiteral("王老师"));
    QPainter p;
    // A failed begin returns the message before anything is drawn.
    if (!p.begin(&pdf))
        return QStringLiteral("cannot write %1").arg(path);
    // The page in device pixels, inside the margins.
    const QRectF page(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
    const auto font = [](int pixels, bool bold) {
        QFont f(kFace);
        f.setPixelSize(pixels);
        f.setBold(bold);
        return f;
    };
    const QColor green(0x3c, 0x8d, 0x6e);
    // A green header band 70 px high, with the caption inset 16 px and vertically centred.
    p.fillRect(QRectF(0, 0, page.width(), 70), green);
    p.setPen(Qt::white);
    p.setFont(font(34, true));
    p.drawText(QRectF(16, 0, page.width() - 32, 70), Qt::AlignVCenter | Qt::AlignLeft, item.caption);
    // A cursor that each block below advances by its height plus a gap.
    qreal y = 90;
    p.setPen(QColor(0x66, 0x66, 0x66));
    if (!item.subtitle.isEmpty())
        y += drawWrapped(p, QRectF(0, y, page.width(), 40), item.subtitle, font(20, false)) + 10;
    p.setPen(QColor(0x33, 0x33, 0x33));
    if (!item.text.isEmpty())
        y += drawWrapped(p, QRectF(0, y, page.width(), 200), item.text, font(24, false)) + 16;
    // The same question choice as the worksheet, numbered "1. …".
    const QStringList points = item.lesson.isEmpty() ? item.points : exercisesOf(item);
    for (int i = 0; i < points.size(); ++i)
        y += drawWrapped(p, QRectF(0, y, page.width(), 200), QStringLiteral("%1. %2").arg(i + 1).arg(points[i]), font(24, true))
            + 10;
    y += 16;
    if (!picture.isNull()) {
        // Fits the picture in the remaining height, keeping 40 px for the footer, centred across
        // the page. A null picture is skipped.
        const QSizeF shown = QSizeF(picture.size()).scaled(QSizeF(page.width(), page.height() - y - 40), Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF((page.width() - shown.width()) / 2, y), shown), picture);
    }
    p.setPen(QColor(0x88, 0x88, 0x88));
    p.setFont(font(18, false));
    // The page number is fixed, since everything is drawn on one page.
    p.drawText(QRectF(0, page.height() - 30, page.width(), 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("第 1 页 共 1 页"));
    // end() flushes the document. A failure there is reported as a write error.
    return p.end() ? QString() : QStringLiteral("cannot write %1").arg(path);
}

} // namespace DemoDocuments
