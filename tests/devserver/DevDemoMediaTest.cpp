// The demo data's media as the app receives them: every file, picture, sound, video and page
// address of the seed answers from the local server with a body the app can decode, and the
// English references are speech of the words they stand for.
#include "TestSupport.h"

#include "MediaDecoder.h"
#include "SpeechEngine.h"
#include "DevWire.h"
#include "ZVCloudTeachRequestHTTPTool.h"
#include "ZVGetCloudWorkModel.h"
#include "ZVSpeechEngineHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <httplib.h>

#include <functional>

namespace DevDemoMediaTest {

// Every address the seed files name, with the file that names it: texts that are addresses
// ("{file}/files/...", "files/...", "pages/..."), and homework file records without one, which
// the homework handlers serve as files/<fileKey>.<fileExtension>.
QMap<QString, QString> seedAddresses(QStringList* lessonIds = nullptr)
{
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
                    found.insert(m.captured(1), name);
            }
        };
        walk(QJsonDocument::fromJson(f.readAll()).object());
    }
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
        } else if (suffix == u"ppt") {
            EXPECT_EQ(got.contentType, "application/vnd.ms-powerpoint");
            // A compound document, as PowerPoint's files are.
            EXPECT_TRUE(got.body.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
            EXPECT_EQ(got.body.size() % 512, 0);
        } else {
            ADD_FAILURE() << "an address of a kind nothing checks: " << qPrintable(suffix);
        }
        EXPECT_LT(got.body.size(), 400 * 1024) << "demo media stay small";
    }
    // The walk found every kind the demo screens show.
    for (const char* kind : {"mp3", "mp4", "jpg", "png", "ppt"})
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

} // namespace DevDemoMediaTest
