// The demo data's media as the app receives them: every file, picture, sound, video and page
// address of the seed answers from the local server with a body the app can decode, the
// English references are speech of the words they stand for, and the documents (a lesson's
// courseware, a worksheet, a PDF) are whole documents of what they are named for.
#include "TestSupport.h"

#include "MediaDecoder.h"
#include "SpeechEngine.h"
#include "DevWire.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVGetCloudWorkModel.h"
#include "ZVSpeechEngineHolder.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>
#include <QXmlStreamReader>

#include <httplib.h>

#include <functional>
#include <utility>

namespace DevDemoMediaTest {

// Every address the seed files name, with the file that names it: texts that are addresses
// ("{file}/files/...", "files/...", "pages/..."), and homework file records without one, which
// the homework handlers serve as files/<fileKey>.<fileExtension>. An address with "{lessonId}"
// (a lesson's own courseware) stands for one address per lesson.
QMap<QString, QString> seedAddresses(QStringList* lessonIds = nullptr)
{
    QStringList lessons;
    QMap<QString, QString> perLesson;
    if (!lessonIds)
        lessonIds = &lessons;
    static const QRegularExpression address(QStringLiteral("^(?:\\{file\\}/)?((?:files|pages)/\\S+\\.[A-Za-z0-9]+)$"));
    QMap<QString, QString> found;
    const QDir data(dev::defaultDataDir());
    for (const QString& name : data.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile f(data.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
        std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
            if (v.isArray()) {
                for (const QJsonValue e : v.toArray())
                    walk(e);
            } else if (v.isObject()) {
                const QJsonObject o = v.toObject();
                if (o.contains(QStringLiteral("fileKey")) && o.contains(QStringLiteral("fileExtension")) && o.value(QStringLiteral("url")).toString().isEmpty())
                    found.insert(QStringLiteral("files/%1.%2").arg(o.value(QStringLiteral("fileKey")).toString(), o.value(QStringLiteral("fileExtension")).toString()), name);
                if (lessonIds && o.contains(QStringLiteral("lessonId")))
                    lessonIds->append(o.value(QStringLiteral("lessonId")).toString());
                for (const QJsonValue e : o)
                    walk(e);
            } else if (v.isString()) {
                const auto m = address.match(v.toString());
                if (m.hasMatch())
                    (m.captured(1).contains(QStringLiteral("{lessonId}")) ? perLesson : found).insert(m.captured(1), name);
            }
        };
        walk(QJsonDocument::fromJson(f.readAll()).object());
    }
    for (auto it = perLesson.cbegin(); it != perLesson.cend(); ++it)
        for (const QString& id : *lessonIds)
            found.insert(QString(it.key()).replace(QStringLiteral("{lessonId}"), id), it.value());
    return found;
}

struct Fetched {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

class DemoMedia : public zvtest::ServerTest {
protected:
    Fetched fetch(const QString& path)
    {
        httplib::Client client("127.0.0.1", server().port());
        const auto res = client.Get(("/" + path).toStdString());
        if (!res)
            return {};
        return {res->status, QByteArray::fromStdString(res->get_header_value("Content-Type")), QByteArray::fromStdString(res->body)};
    }
    // The body as a file, for the decoders that read files.
    QString saved(const QString& path, const QByteArray& body)
    {
        const QString file = zvtest::testHome() + QStringLiteral("/fetched/") + QString(path).replace(u'/', u'_');
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        return file;
    }
    // The works' page addresses the cloud-teaching handler hands out for these lessons, for
    // every kind of task that is made of works.
    QStringList workPages(const QStringList& lessonIds)
    {
        QStringList pages;
        const QString base = server().baseURL() + u'/';
        for (const QString& lessonId : lessonIds) {
            for (const char* kind : {"1", "2", "3", "5"}) {
                bool done = false;
                ZVCloudTeachRequestHTTPTool::getCloudTeachWorkWithParam(
                    ZVBaseHTTPParam::paramWithDict({{"lessonId", lessonId}, {"bookId", ""}, {"resourceType", kind}}),
                    [&](std::shared_ptr<ZVGetCloudWorkModel> r) {
                        for (const auto& w : r->works)
                            pages.append(w->workUrl.startsWith(base) ? w->workUrl.mid(base.size()) : w->workUrl);
                        done = true;
                    },
                    [&](const ZVError&) { done = true; });
                EXPECT_TRUE(zvtest::waitUntil([&] { return done; }));
            }
        }
        return pages;
    }
};

// What the app does with each kind of address: sounds and videos go through its own decoder,
// pictures through Qt's.
TEST_F(DemoMedia, EveryAddressOfTheSeedAnswersWithABodyThatDecodes)
{
    QStringList lessonIds;
    QMap<QString, QString> addresses = seedAddresses(&lessonIds);
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    const QStringList pages = workPages(lessonIds);
    for (const QString& page : pages)
        addresses.insert(page, QStringLiteral("cloudteach/getWork"));
    QMap<QString, int> kinds;
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it) {
        const QString& path = it.key();
        SCOPED_TRACE((path + QStringLiteral(" (from ") + it.value() + u')').toStdString());
        const Fetched got = fetch(path);
        ASSERT_EQ(got.status, 200);
        const QString suffix = QFileInfo(path).suffix().toLower();
        ++kinds[suffix];
        if (suffix == u"mp3") {
            EXPECT_EQ(got.contentType, "audio/mpeg");
            QString error;
            const platform::AudioFormat mono16k{16000, 1, 16};
            const QByteArray pcm = platform::MediaDecoder::decodeAudioFile(saved(path, got.body), mono16k, &error);
            EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
            EXPECT_GT(mono16k.secondsForBytes(pcm.size()), 0.3);
        } else if (suffix == u"mp4") {
            EXPECT_EQ(got.contentType, "video/mp4");
            const QString file = saved(path, got.body);
            double seconds = 0;
            EXPECT_TRUE(platform::MediaDecoder::hasSound(file, &seconds));
            EXPECT_GE(seconds, 2.0);
            const QImage first = platform::MediaDecoder::stillImageOf(file);
            EXPECT_FALSE(first.isNull());
            EXPECT_GE(first.width(), 160);
        } else if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"png") {
            EXPECT_EQ(got.contentType, suffix == u"png" ? "image/png" : "image/jpeg");
            QImage picture;
            EXPECT_TRUE(picture.loadFromData(got.body, suffix == u"png" ? "PNG" : "JPEG"));
            EXPECT_GE(picture.width(), 16);
        } else if (suffix == u"html") {
            EXPECT_EQ(got.contentType, "text/html;charset=UTF-8");
            EXPECT_TRUE(got.body.contains("<html")) << got.body.left(200).constData();
            EXPECT_TRUE(got.body.contains("</html>"));
        } else if (suffix == u"ppt" || suffix == u"docx") {
            // Office Open XML, a zip: a reader opens a .ppt that holds it by what it holds. What
            // is inside is checked below.
            EXPECT_EQ(got.contentType, suffix == u"ppt" ? "application/vnd.ms-powerpoint"
                                                        : "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
            EXPECT_TRUE(got.body.startsWith("PK\x03\x04"));
        } else if (suffix == u"pdf") {
            EXPECT_EQ(got.contentType, "application/pdf");
            EXPECT_TRUE(got.body.startsWith("%PDF-"));
        } else {
            ADD_FAILURE() << "an address of a kind nothing checks: " << qPrintable(suffix);
        }
        EXPECT_LT(got.body.size(), 400 * 1024) << "demo media stay small";
    }
    // The walk found every kind the demo screens show.
    for (const char* kind : {"mp3", "mp4", "jpg", "png", "ppt", "docx", "pdf"})
        EXPECT_GT(kinds.value(QLatin1String(kind)), 0) << kind;
    EXPECT_GE(pages.size(), lessonIds.size());
}

QVector<qint16> samples(const QByteArray& pcm)
{
    QVector<qint16> out(pcm.size() / 2);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
    return out;
}

// The word practice's reference of a word is that word spoken: the app's own scorer rates it
// well against its text and far lower against a word that sounds nothing like it.
TEST_F(DemoMedia, AWordsReferenceScoresClearlyHigherAgainstItsOwnWordThanAnother)
{
    // The words' addresses, from the seed.
    QMap<QString, QString> referenceOf;
    QFile learn(dev::defaultDataDir() + QStringLiteral("/learn.json"));
    ASSERT_TRUE(learn.open(QIODevice::ReadOnly));
    std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
        if (v.isArray())
            for (const QJsonValue e : v.toArray())
                walk(e);
        if (!v.isObject())
            return;
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("enWord")))
            referenceOf.insert(o.value(QStringLiteral("enWord")).toString(), o.value(QStringLiteral("fileUrl")).toString().remove(QStringLiteral("{file}/")));
        for (const QJsonValue e : o)
            walk(e);
    };
    walk(QJsonDocument::fromJson(learn.readAll()).object());

    QString error;
    const auto scorer = platform::SpeechEngine::prepare(ZVSpeechEngineHolder::defaultArchivePath(), zvtest::testHome() + QStringLiteral("/speech"), &error);
    ASSERT_TRUE(scorer) << qPrintable(error);
    const struct {
        const char* word;
        const char* other;
    } table[] = {{"elephant", "dog"}, {"banana", "cat"}, {"monkey", "grape"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.word);
        ASSERT_TRUE(referenceOf.contains(QLatin1String(row.word))) << "the seed has lost the word";
        const Fetched got = fetch(referenceOf.value(QLatin1String(row.word)));
        ASSERT_EQ(got.status, 200);
        const QByteArray pcm = platform::MediaDecoder::decodeAudioFile(saved(referenceOf.value(QLatin1String(row.word)), got.body), {16000, 1, 16}, &error);
        ASSERT_FALSE(pcm.isEmpty()) << qPrintable(error);
        const auto score = [&](const char* text) {
            const QVariantMap request{{"app", QVariantMap{{"userId", platform::SpeechEngine::deviceId()}}},
                                      {"audio", QVariantMap{{"audioType", "wav"}, {"sampleRate", 16000}, {"channel", 1}, {"sampleBytes", 2}}},
                                      {"request", QVariantMap{{"coreType", platform::SpeechEngine::kSentenceScore}, {"refText", text}, {"rank", 100}}}};
            const QJsonObject answer = QJsonDocument::fromJson(platform::SpeechEngine::scoreSamples(*scorer, samples(pcm), QStringLiteral("r"), request).toUtf8()).object();
            return answer.value(QStringLiteral("result")).toObject().value(QStringLiteral("overall")).toInt(-1);
        };
        const int own = score(row.word);
        const int other = score(row.other);
        RecordProperty(row.word, QStringLiteral("%1 vs %2").arg(own).arg(other).toStdString());
        EXPECT_GE(own, 50);
        EXPECT_GE(own - other, 20) << own << " against " << other;
    }
}

// How much of a picture its commonest colour covers (0..1), counted on a small copy.
double commonestColourShare(const QImage& picture)
{
    const QImage small = picture.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    QMap<QRgb, int> counts;
    int most = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            most = qMax(most, ++counts[small.pixel(x, y) & 0xF0F0F0]);
    return double(most) / (small.width() * small.height());
}

// Every picture of the seed shows something: none is a rectangle of one colour, a learning
// app's screenshot is a phone screen (not its icon blown up), a class's pictures differ from
// each other, and the works' pictures are square like the tiles that show them whole.
TEST_F(DemoMedia, EveryPictureShowsSomethingAtTheShapeItIsShown)
{
    QStringList lessonIds;
    QMap<QString, QString> addresses = seedAddresses(&lessonIds);
    ASSERT_TRUE(signIn(QStringLiteral("teacher")));
    for (const QString& page : workPages(lessonIds.mid(0, 2)))
        addresses.insert(page, QStringLiteral("cloudteach/getWork"));
    int pictures = 0;
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it) {
        const QString suffix = QFileInfo(it.key()).suffix().toLower();
        if (suffix != u"jpg" && suffix != u"png")
            continue;
        SCOPED_TRACE(it.key().toStdString());
        QImage picture;
        ASSERT_TRUE(picture.loadFromData(fetch(it.key()).body));
        ++pictures;
        EXPECT_LT(commonestColourShare(picture), 0.8) << "one colour";
        if (it.key().startsWith(QStringLiteral("pages/work/"))) {
            EXPECT_EQ(picture.width(), picture.height()) << "a work's tile is square";
        }
    }
    EXPECT_GT(pictures, 20);

    // The app centre's screenshots, and the elite classes' pictures.
    const devwire::Session student = devwire::signIn(server().port(), QStringLiteral("student"));
    const auto learn = [&](const QString& path, const QJsonObject& keys) { return devwire::call(server().port(), path, student.with(keys)); };
    const QString base = server().baseURL() + u'/';
    int screens = 0;
    for (const QJsonValue app : learn(QStringLiteral("appCenter/getStudentApplyStore"), {}).value("storeInfos").toArray()) {
        for (const QJsonValue image : app.toObject().value("images").toArray()) {
            const QString url = image.toObject().value("url").toString();
            SCOPED_TRACE(url.toStdString());
            QImage screen;
            ASSERT_TRUE(screen.loadFromData(fetch(url.mid(base.size())).body));
            EXPECT_GE(screen.width(), 300);
            EXPECT_GT(screen.height(), screen.width()) << "a phone's screen stands upright";
            ++screens;
        }
    }
    EXPECT_GE(screens, 2);
    const QJsonObject about = learn(QStringLiteral("appCenter/getAboutEliteSchool"), {{"eliteId", "3001"}}).value("eliteSchoolInfo").toObject();
    QSet<QByteArray> seen;
    const QJsonArray images = about.value("images").toArray();
    for (const QJsonValue image : images) {
        const QByteArray body = fetch(image.toObject().value("smallUrl").toString().mid(base.size())).body;
        EXPECT_FALSE(seen.contains(body)) << qPrintable(image.toObject().value("smallUrl").toString()) << " shows what another does";
        seen.insert(body);
    }
    EXPECT_EQ(images.size(), 8) << "a picture for each tile of the about page";
}

// The share page's QR code: an SVG of squares, a whole QR symbol with its three finder patterns,
// of the school's download page, which answers; and its download link goes there too.
TEST_F(DemoMedia, TheSharePageShowsACodeAndLinksToADownloadPageThatAnswers)
{
    const Fetched card = fetch(QStringLiteral("appcard.html"));
    ASSERT_EQ(card.status, 200);
    static const QRegularExpression link(QStringLiteral("<a class=\"download\" href=\"([^\"#]+)\""));
    static const QRegularExpression code(QStringLiteral("<img class=\"qr\" src=\"([^\"]+)\""));
    const auto linked = link.match(QString::fromUtf8(card.body));
    const auto coded = code.match(QString::fromUtf8(card.body));
    ASSERT_TRUE(linked.hasMatch()) << "a download link that leads somewhere";
    ASSERT_TRUE(coded.hasMatch()) << "a QR code";
    const Fetched download = fetch(linked.captured(1));
    EXPECT_EQ(download.status, 200);
    EXPECT_TRUE(download.body.contains("</html>"));

    const Fetched svg = fetch(coded.captured(1));
    ASSERT_EQ(svg.status, 200);
    EXPECT_EQ(svg.contentType, "image/svg+xml");
    // The dark modules, from the path's "M x y h1v1h-1z" squares, inside a quiet zone of four.
    static const QRegularExpression module(QStringLiteral("M(\\d+) (\\d+)h1v1h-1z"));
    QSet<QPair<int, int>> dark;
    for (auto it = module.globalMatch(QString::fromUtf8(svg.body)); it.hasNext();) {
        const auto m = it.next();
        dark.insert({m.captured(1).toInt() - 4, m.captured(2).toInt() - 4});
    }
    static const QRegularExpression box(QStringLiteral("viewBox=\"0 0 (\\d+) "));
    const int n = box.match(QString::fromUtf8(svg.body)).captured(1).toInt() - 8;
    ASSERT_GE(n, 21);
    EXPECT_EQ((n - 21) % 4, 0) << "a QR symbol is 21 + 4k modules wide";
    for (const QPair<int, int>& corner : {QPair<int, int>{0, 0}, {n - 7, 0}, {0, n - 7}}) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const int ring = qMin(qMin(x, y), qMin(6 - x, 6 - y));
                EXPECT_EQ(dark.contains({corner.first + x, corner.second + y}), ring != 1)
                    << "finder pattern at " << corner.first << "," << corner.second << ": module " << x << "," << y;
            }
        }
    }
}


// ---- Documents -------------------------------------------------------------------------------

// What an XML part holds: each element's qualified name and attributes, and the text of the
// elements named textElement, in order; ok only when the whole part is well-formed.
struct XmlPart {
    bool ok = false;
    QList<std::pair<QString, QXmlStreamAttributes>> elements;
    QStringList texts;
    QList<QXmlStreamAttributes> all(const QString& name) const
    {
        QList<QXmlStreamAttributes> out;
        for (const auto& [element, attributes] : elements)
            if (element == name)
                out.append(attributes);
        return out;
    }
};

XmlPart readXml(const QString& file, const QString& textElement)
{
    XmlPart part;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return part;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        part.elements.append({xml.qualifiedName().toString(), xml.attributes()});
        if (xml.qualifiedName() == textElement)
            part.texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    part.ok = !xml.hasError() && !part.elements.isEmpty();
    return part;
}

// The targets of a part's relationships, by id, as paths inside the package.
QMap<QString, QString> relationships(const QString& root, const QString& part)
{
    const QFileInfo info(root + u'/' + part);
    const XmlPart rels = readXml(info.path() + QStringLiteral("/_rels/") + info.fileName() + QStringLiteral(".rels"), {});
    QMap<QString, QString> out;
    for (const QXmlStreamAttributes& a : rels.all(QStringLiteral("Relationship")))
        out.insert(a.value(QStringLiteral("Id")).toString(), QDir::cleanPath(info.path() + u'/' + a.value(QStringLiteral("Target")).toString()));
    return out;
}

// An Office Open XML package as a reader finds it: each slide's text (a word-processing
// document's text is its one "slide") and the pictures the slides show; error says why it is no
// whole document.
struct OfficeDocument {
    QString error;
    QStringList slides;
    QList<QImage> pictures;
};

OfficeDocument readOffice(const QByteArray& body, const QString& name)
{
    OfficeDocument doc;
    const QString file = zvtest::testHome() + QStringLiteral("/office/") + name;
    const QString root = file + QStringLiteral(".unpacked");
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size())
        return {QStringLiteral("cannot save"), {}, {}};
    out.close();
    if (!platform::ZipArchive::unpack(file, root, &doc.error))
        return doc;
    if (!readXml(root + QStringLiteral("/[Content_Types].xml"), {}).ok)
        return {QStringLiteral("no content types"), {}, {}};
    const QMap<QString, QString> package = relationships(root, QString());
    const QString main = package.value(QStringLiteral("rId1"));
    if (main.endsWith(QStringLiteral("document.xml"))) {
        const XmlPart text = readXml(main, QStringLiteral("w:t"));
        if (!text.ok)
            return {QStringLiteral("the document is no XML"), {}, {}};
        doc.slides.append(text.texts.join(QString()));
        return doc;
    }
    const XmlPart presentation = readXml(main, {});
    if (!presentation.ok)
        return {QStringLiteral("no presentation"), {}, {}};
    const QMap<QString, QString> targets = relationships(root, QDir(root).relativeFilePath(main));
    for (const QXmlStreamAttributes& id : presentation.all(QStringLiteral("p:sldId"))) {
        const QString slide = targets.value(id.value(QStringLiteral("r:id")).toString());
        const XmlPart part = readXml(slide, QStringLiteral("a:t"));
        if (!part.ok)
            return {QStringLiteral("slide %1 is missing or no XML").arg(slide), {}, {}};
        doc.slides.append(part.texts.join(u' '));
        const QMap<QString, QString> media = relationships(root, QDir(root).relativeFilePath(slide));
        for (const QXmlStreamAttributes& blip : part.all(QStringLiteral("a:blip"))) {
            QImage picture(media.value(blip.value(QStringLiteral("r:embed")).toString()));
            if (picture.isNull())
                return {QStringLiteral("a picture of %1 does not decode").arg(slide), {}, {}};
            doc.pictures.append(picture);
        }
    }
    return doc;
}

// The textbooks' lessons as the seed gives them: name, and words or sums, by id.
QMap<QString, std::pair<QString, QStringList>> seedLessons()
{
    QFile f(dev::defaultDataDir() + QStringLiteral("/cloudteach.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QMap<QString, std::pair<QString, QStringList>> lessons;
    for (const QJsonValue book : QJsonDocument::fromJson(f.readAll()).object().value("books").toArray())
        for (const QJsonValue unit : book.toObject().value("units").toArray())
            for (const QJsonValue l : unit.toObject().value("lessons").toArray()) {
                QStringList points;
                for (const QJsonValue p : l.toObject().contains("sums") ? l.toObject().value("sums").toArray() : l.toObject().value("words").toArray())
                    points.append(p.toString());
                lessons.insert(l.toObject().value("lessonId").toString(), {l.toObject().value("lessonName").toString(), points});
            }
    return lessons;
}

// Every lesson's courseware, as the teacher's resource list hands it out, is a presentation of
// that lesson: 3 to 6 slides that each name it, its words or sums, and a picture that shows
// something; no two lessons share one.
TEST_F(DemoMedia, EveryLessonsCoursewareIsAPresentationOfThatLesson)
{
    const auto lessons = seedLessons();
    ASSERT_GE(lessons.size(), 40);
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    const QString base = server().baseURL() + u'/';
    QSet<QByteArray> seen;
    for (auto it = lessons.cbegin(); it != lessons.cend(); ++it) {
        const auto& [name, points] = it.value();
        SCOPED_TRACE((it.key() + u' ' + name).toStdString());
        ASSERT_FALSE(points.isEmpty()) << "the seed gives the lesson's words or sums";
        QJsonObject courseware;
        for (const QJsonValue r : devwire::call(server().port(), QStringLiteral("cloudteach/GetResources"),
                                                teacher.with({{"lessonId", it.key()}, {"type", "0"}}))
                                      .value("resources")
                                      .toArray())
            if (r.toObject().value("fileExtension").toString() == u"ppt")
                courseware = r.toObject();
        EXPECT_EQ(courseware.value("fileName").toString(), name + QStringLiteral(" 教学课件.ppt"));
        const Fetched got = fetch(courseware.value("url").toString().mid(base.size()));
        ASSERT_EQ(got.status, 200) << qPrintable(courseware.value("url").toString());
        EXPECT_FALSE(seen.contains(got.body)) << "another lesson's courseware";
        seen.insert(got.body);

        const OfficeDocument doc = readOffice(got.body, it.key() + QStringLiteral(".ppt"));
        ASSERT_TRUE(doc.error.isEmpty()) << qPrintable(doc.error);
        EXPECT_GE(doc.slides.size(), 3);
        EXPECT_LE(doc.slides.size(), 6);
        for (const QString& slide : doc.slides)
            EXPECT_TRUE(slide.contains(name)) << qPrintable(slide);
        const QString all = doc.slides.join(u' ');
        for (const QString& p : points)
            EXPECT_TRUE(all.contains(p)) << qPrintable(p);
        ASSERT_FALSE(doc.pictures.isEmpty());
        EXPECT_LT(commonestColourShare(doc.pictures.first()), 0.8) << "a picture of one colour";
    }
}

// A PDF as its readers check it: the header, an end, a cross-reference table whose every entry
// points at its object, pages, and a picture; the count of pages, or -1 when it is not whole.
int pdfPages(const QByteArray& pdf, bool* hasPicture)
{
    static const QRegularExpression startxref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const auto end = startxref.match(QString::fromLatin1(pdf.right(64)));
    if (!pdf.startsWith("%PDF-1.") || !end.hasMatch())
        return -1;
    qsizetype at = end.captured(1).toLongLong();
    if (pdf.mid(at, 4) != "xref")
        return -1;
    static const QRegularExpression section(QStringLiteral("^xref\\s+(\\d+)\\s+(\\d+)\\s+"));
    const auto head = section.match(QString::fromLatin1(pdf.mid(at, 40)));
    if (!head.hasMatch())
        return -1;
    at += head.capturedLength();
    const int first = head.captured(1).toInt(), count = head.captured(2).toInt();
    for (int n = first; n < first + count; ++n, at += 20) {
        const QByteArray entry = pdf.mid(at, 20);
        if (entry.at(17) != 'n')
            continue;
        const qsizetype offset = entry.left(10).toLongLong();
        if (!pdf.mid(offset, 24).startsWith(QByteArray::number(n) + " 0 obj"))
            return -1;
    }
    *hasPicture = pdf.contains("/Subtype /Image");
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b"));
    return int(QString::fromLatin1(pdf).count(page));
}

// 李小明 and his parent meet presentations, a worksheet and a PDF among his homework: the list
// and the detail hand them out, each is a whole document of its title, and each kind is on a
// homework whose card opens (not overdue, or handed in).
TEST_F(DemoMedia, TheStudentAndHisFamilyMeetAPresentationAWorksheetAndAPdf)
{
    const QString base = server().baseURL() + u'/';
    const struct {
        const char* account;
        QJsonObject keys;
    } viewers[] = {{"student", {}}, {"parent", {{"studentId", "20001"}}}};
    for (const auto& viewer : viewers) {
        SCOPED_TRACE(viewer.account);
        const devwire::Session who = devwire::signIn(server().port(), QLatin1String(viewer.account));
        const auto call = [&](const QString& path, QJsonObject keys) {
            for (auto it = viewer.keys.begin(); it != viewer.keys.end(); ++it)
                keys.insert(it.key(), it.value());
            return devwire::call(server().port(), path, who.with(keys));
        };
        QMap<QString, int> opened;  // documents of each kind on a homework whose card opens
        QString timeline = QStringLiteral("0");
        for (QJsonArray page; !(page = call(QStringLiteral("cloudWork/GetCloudWorks"), {{"workStatus", "0"}, {"timeline", timeline}})
                                         .value("works")
                                         .toArray())
                                 .isEmpty();
             timeline = page.last().toObject().value("publishTime").toString()) {
            for (const QJsonValue w : page) {
                const QJsonObject work = w.toObject();
                // The detail, as 作业详情 shows the files.
                const QJsonArray items = call(QStringLiteral("cloudWork/GetCloudWorkDetail"), {{"workId", work.value("workId")}, {"workType", work.value("workType")}})
                                             .value("pubInfo")
                                             .toObject()
                                             .value("workItems")
                                             .toArray();
                for (const QJsonValue item : items) {
                    for (const QJsonValue f : item.toObject().value("files").toArray()) {
                        const QString kind = f.toObject().value("fileExtension").toString();
                        const QString name = f.toObject().value("fileName").toString();
                        SCOPED_TRACE(name.toStdString());
                        const Fetched got = fetch(f.toObject().value("url").toString().mid(base.size()));
                        if (kind == u"ppt") {
                            EXPECT_EQ(f.toObject().value("fileType").toString(), u"2");
                            const OfficeDocument slides = readOffice(got.body, QStringLiteral("homework.ppt"));
                            ASSERT_TRUE(slides.error.isEmpty()) << qPrintable(slides.error);
                            EXPECT_GE(slides.slides.size(), 3);
                            // Named as a lesson's courseware, it is that lesson's.
                            const QString lesson = name.section(QStringLiteral(" 教学课件"), 0, 0);
                            EXPECT_TRUE(slides.slides.first().contains(lesson)) << qPrintable(slides.slides.first());
                        } else if (kind == u"docx") {
                            const OfficeDocument text = readOffice(got.body, QStringLiteral("homework.docx"));
                            ASSERT_TRUE(text.error.isEmpty()) << qPrintable(text.error);
                            ASSERT_EQ(text.slides.size(), 1);
                            EXPECT_TRUE(text.slides.first().contains(QFileInfo(name).completeBaseName())) << qPrintable(text.slides.first());
                            EXPECT_TRUE(text.slides.first().contains(QStringLiteral("姓名")));
                        } else if (kind == u"pdf") {
                            bool picture = false;
                            EXPECT_EQ(pdfPages(got.body, &picture), 1);
                            EXPECT_TRUE(picture);
                        } else {
                            continue;
                        }
                        if (work.value("expireStatus").toString() == u"1")
                            ++opened[kind];
                    }
                }
            }
        }
        for (const char* kind : {"ppt", "docx", "pdf"})
            EXPECT_GE(opened.value(QLatin1String(kind)), 1) << kind;
    }
}

// What a reader does with them: LibreOffice (headless, as the document page runs it) opens the
// courseware by what it holds, though its name says .ppt, and makes a page of each slide; the
// worksheet becomes a page too.
TEST_F(DemoMedia, LibreOfficeMakesAPageOfEachSlideOfACoursewareAndOfTheWorksheet)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/setup installs it)";
    const devwire::Session teacher = devwire::signIn(server().port(), QStringLiteral("teacher"));
    const QString base = server().baseURL() + u'/';
    QString courseware;
    for (const QJsonValue r : devwire::call(server().port(), QStringLiteral("cloudteach/GetResources"), teacher.with({{"lessonId", "70008"}, {"type", "1"}}))
                                  .value("resources")
                                  .toArray())
        courseware = r.toObject().value("url").toString().mid(base.size());
    QString worksheet;
    for (const QString& path : seedAddresses().keys())
        if (path.endsWith(QStringLiteral(".docx")))
            worksheet = path;
    const struct {
        QString path;
        QString savedAs;
    } files[] = {{courseware, QStringLiteral("7 听听,秋的声音 教学课件.ppt")}, {worksheet, QStringLiteral("预习单.docx")}};
    const QString folder = zvtest::testHome() + QStringLiteral("/converted");
    QDir().mkpath(folder);
    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://%1/profile").arg(folder),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), folder};
    QMap<QString, int> pagesExpected;
    for (const auto& f : files) {
        SCOPED_TRACE(f.path.toStdString());
        const Fetched got = fetch(f.path);
        ASSERT_EQ(got.status, 200);
        arguments.append(saved(f.savedAs, got.body));
        const OfficeDocument doc = readOffice(got.body, f.savedAs);
        ASSERT_TRUE(doc.error.isEmpty()) << qPrintable(doc.error);
        pagesExpected.insert(QFileInfo(f.savedAs).completeBaseName() + QStringLiteral(".pdf"), f.savedAs.endsWith(u".ppt") ? int(doc.slides.size()) : 1);
    }
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(soffice, arguments);
    ASSERT_TRUE(convert.waitForFinished(120000)) << "LibreOffice did not finish";
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAll().constData();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b"));
    for (auto it = pagesExpected.cbegin(); it != pagesExpected.cend(); ++it) {
        QFile pdf(folder + u'/' + it.key());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << qPrintable(it.key()) << " was not made: " << convert.readAll().constData();
        EXPECT_EQ(QString::fromLatin1(pdf.readAll()).count(page), it.value()) << qPrintable(it.key());
    }
}

} // namespace DevDemoMediaTest
