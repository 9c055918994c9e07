// zarvo-demomedia: makes the sounds, videos, pictures and pages the demo data points at, and
// the demo photo folder, from the seed's own words. The build runs it whenever the seed
// changes; nothing it writes is kept in git.
//
//   zarvo-demomedia --data <seed folder> --out <served folder> --photos <photo folder>
//
// Speech comes from espeak-ng (English, or its Mandarin voice for Chinese) encoded by lame;
// videos from ffmpeg; pictures are drawn with QPainter; the Office documents are Office Open XML
// zipped with minizip, the PDFs drawn by Qt's PDF writer. Everything goes to "<folder>.part"
// first and replaces the folder at the end, so a failed run leaves no half-made media behind.
#include "DemoDocuments.h"
#include "DemoMediaPlan.h"
#include "DemoPictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <QThreadPool>
#include <QtEndian>

#include <functional>

namespace {

// espeak-ng speaks at 22050 Hz, mono, 16 bits.
constexpr int kSpeechRate = 22050;
// Long hand-in texts are cut: a voice note of a few seconds is enough to play and keeps the
// files small.
constexpr int kMaxSpokenChars = 100;

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(30000))
        return QStringLiteral("%1 did not start (scripts/setup installs it)").arg(program);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3").arg(program, args.join(u' '), QString::fromLocal8Bit(p.readAll()).trimmed());
    return {};
}

// Seconds of sound in a WAV file espeak-ng wrote (its header is the plain 44 bytes).
double wavSeconds(const QString& path)
{
    return qMax<qint64>(0, QFileInfo(path).size() - 44) / double(kSpeechRate * 2);
}

// The text in runs of one language: Chinese runs for the Mandarin voice, the rest for the
// English one (a voice note that asks to read "I like red." says the English in English).
QStringList languageRuns(const QString& text)
{
    QStringList runs;
    QString run;
    bool chinese = false;
    for (const QChar c : text) {
        const bool letter = c.isLetterOrNumber();
        const bool han = c.script() == QChar::Script_Han;
        if (letter && !run.trimmed().isEmpty() && han != chinese) {
            runs.append(run.trimmed());
            run.clear();
        }
        if (letter)
            chinese = han;
        run += c;
    }
    if (!run.trimmed().isEmpty())
        runs.append(run.trimmed());
    return runs;
}

QString speakRun(const QString& text, const QString& wav)
{
    const QString voice = DemoMediaPlan::voiceFor(text);
    // Slower for a lone word: it is the model a child repeats.
    const QString speed = voice == u"en-us" && !text.contains(u' ') ? QStringLiteral("130") : QStringLiteral("150");
    return run(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice, QStringLiteral("-s"), speed, QStringLiteral("-w"), wav, text});
}

QByteArray wavHeader(quint32 dataBytes)
{
    QByteArray h(44, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
    h.replace(0, 4, "RIFF");
    put32(4, 36 + dataBytes);
    h.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kSpeechRate);
    put32(28, kSpeechRate * 2);
    put16(32, 2);
    put16(34, 16);
    h.replace(36, 4, "data");
    put32(40, dataBytes);
    return h;
}

// Speaks the text into a WAV file, each language run in its own voice, a short pause between.
QString speak(const QString& text, const QString& wav)
{
    const QStringList runs = languageRuns(text.left(kMaxSpokenChars));
    if (runs.size() <= 1)
        return speakRun(runs.value(0, text), wav);
    QByteArray pcm;
    const QByteArray pause(kSpeechRate / 4 * 2, '\0');
    for (int i = 0; i < runs.size(); ++i) {
        const QString part = wav + QStringLiteral(".%1.wav").arg(i);
        if (const QString error = speakRun(runs[i], part); !error.isEmpty())
            return error;
        QFile f(part);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read %1").arg(part);
        if (i > 0)
            pcm += pause;
        pcm += f.readAll().mid(44);
    }
    QFile out(wav);
    if (!out.open(QIODevice::WriteOnly) || out.write(wavHeader(quint32(pcm.size())) + pcm) != pcm.size() + 44)
        return QStringLiteral("cannot write %1").arg(wav);
    return {};
}

QString encodeMP3(const QString& wav, const QString& mp3)
{
    return run(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-m"), QStringLiteral("m"), QStringLiteral("-b"),
                                        QStringLiteral("32"), wav, mp3});
}

// A few seconds of the card, slowly zooming in, with the narration over it: H.264 and AAC,
// as a phone records; MPEG-4 part 2 where this ffmpeg has no H.264 encoder.
QString makeVideo(const QString& card, const QString& wav, const QString& mp4)
{
    const double seconds = qBound(3.0, wavSeconds(wav) + 0.5, 6.0);
    const int frames = int(seconds * 15);
    const QString filter = QStringLiteral("[0:v]zoompan=z='1+0.15*on/%1':x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':d=%1:s=320x240:fps=15,"
                                          "format=yuv420p[v];[1:a]apad[a]").arg(frames);
    const QStringList common = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), card,
                                QStringLiteral("-i"), wav, QStringLiteral("-filter_complex"), filter, QStringLiteral("-map"),
                                QStringLiteral("[v]"), QStringLiteral("-map"), QStringLiteral("[a]"), QStringLiteral("-t"),
                                QString::number(seconds, 'f', 2)};
    const QStringList audio = {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("48k"),
                               QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-movflags"), QStringLiteral("+faststart"), mp4};
    const QString h264 = run(QStringLiteral("ffmpeg"), common + QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                                                            QStringLiteral("-preset"), QStringLiteral("veryfast"),
                                                                            QStringLiteral("-crf"), QStringLiteral("28")} + audio);
    if (h264.isEmpty())
        return {};
    return run(QStringLiteral("ffmpeg"), common + QStringList{QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                                                              QStringLiteral("6")} + audio);
}

QString htmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

QByteArray pageHTML(const DemoMediaItem& item, const QString& picture)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"UTF-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>%1</title>\n"
        "<style>body{margin:0;font-family:sans-serif;background:#f6f3ea;color:#333}"
        "h1{margin:0;padding:16px;font-size:20px;background:#3c8d6e;color:#fff}"
        "p{padding:0 16px;line-height:1.6}img{display:block;width:100%;max-width:480px;margin:0 auto}</style>\n"
        "</head>\n<body>\n<h1>%1</h1>\n")
                       .arg(htmlEscaped(item.caption));
    if (!picture.isEmpty())
        html += QStringLiteral("<img src=\"%1\" alt=\"%2\">\n").arg(htmlEscaped(picture), htmlEscaped(item.caption));
    if (!item.text.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(htmlEscaped(item.text));
    html += QStringLiteral("<p>完成后请把答案写在作业本上，拍照上传。</p>\n</body>\n</html>\n");
    return html.toUtf8();
}

// A game's page, as the homework's tile opens it (a page without scripts): its name, what to do,
// and its words, each with its picture.
QByteArray gamePageHTML(const DemoMediaItem& item)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"UTF-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>%1</title>\n"
        "<style>body{margin:0;font-family:sans-serif;background:#fffbef;color:#333}"
        "h1{margin:0;padding:16px;font-size:22px;background:#3c8d6e;color:#fff}"
        "h2{font-size:17px;margin:18px 16px 8px}p{margin:0 16px;line-height:1.6;font-size:16px}"
        "ul{list-style:none;margin:0;padding:0 10px;display:flex;flex-wrap:wrap}"
        "li{width:46%;margin:2%;background:#fff;border-radius:10px;text-align:center;padding-bottom:8px}"
        "li img{width:100%;max-width:160px;display:block;margin:0 auto}"
        "li b{display:block;font-size:20px}li span{color:#666;font-size:15px}</style>\n"
        "</head>\n<body>\n<h1>%1</h1>\n<h2>玩法</h2>\n<p>%2</p>\n")
                       .arg(htmlEscaped(item.caption), htmlEscaped(item.text));
    if (!item.words.isEmpty()) {
        html += QStringLiteral("<h2>单词</h2>\n<ul>\n");
        for (const QStringList& w : item.words)
            html += QStringLiteral("<li><img src=\"words/%1.png\" alt=\"%2\"><b>%2</b><span>%3</span></li>\n")
                        .arg(htmlEscaped(DemoMediaPlan::wordPictureName(w.first())), htmlEscaped(w.first()), htmlEscaped(w.last()));
        html += QStringLiteral("</ul>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

bool savePicture(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString suffix = QFileInfo(path).suffix().toLower();
    return image.save(path, suffix == u"png" ? "PNG" : "JPEG", suffix == u"png" ? -1 : 80);
}

uint seedOf(const QString& path) { return qHash(path); }

// A document by its extension: Office names hold Office Open XML (a reader opens a .ppt that
// holds a presentation by what it holds), a .pdf a page drawn by Qt. The picture of a lesson is
// its sums or words on the board where it has them, else an illustration of it.
QString makeDocument(const DemoMediaItem& item, const QString& target)
{
    const QString suffix = QFileInfo(item.path).suffix().toLower();
    const bool board = item.sums || (!item.points.isEmpty() && DemoMediaPlan::voiceFor(item.points.join(u' ')) == u"en-us");
    const DemoPictures::Style style = item.lesson.isEmpty() ? DemoPictures::styleFor(item.path, item.caption)
        : board                                             ? DemoPictures::Blackboard
                                                            : DemoPictures::Landscape;
    const QString title = item.lesson.isEmpty() ? item.caption : item.lesson;
    // A sum or a phrase stays on one line of the board.
    const QString text = item.lesson.isEmpty() ? item.text : item.points.join(QStringLiteral("　")).replace(u' ', QChar(0xA0));
    const QImage picture = DemoPictures::draw(style, DemoPictures::sizeFor(style, {}), title, text, seedOf(item.path));
    if (suffix == u"ppt" || suffix == u"pptx")
        return DemoDocuments::writePresentation(item, picture, target);
    if (suffix == u"doc" || suffix == u"docx")
        return DemoDocuments::writeWordDocument(item, target);
    if (suffix == u"pdf")
        return DemoDocuments::writePdf(item, picture, target);
    return QStringLiteral("%1: no document of this kind is made (ppt, pptx, doc, docx and pdf are)").arg(item.path);
}

// Jobs that run programs go to a pool of threads; the first failures are kept for the report.
class Jobs {
public:
    void add(std::function<QString()> job)
    {
        QThreadPool::globalInstance()->start([this, job = std::move(job)] {
            const QString error = job();
            if (!error.isEmpty())
                fail(error);
        });
    }
    QStringList wait()
    {
        QThreadPool::globalInstance()->waitForDone();
        return m_errors;
    }
    // Called from the pool's threads as well as the caller's.
    void fail(const QString& error)
    {
        QMutexLocker lock(&m_mutex);
        m_errors.append(error);
    }

private:
    QMutex m_mutex;
    QStringList m_errors;
};

void makeVideoJob(Jobs& jobs, const QString& work, const QString& target, const QString& caption, const QString& subtitle,
                  const QString& narration)
{
    const QString base = work + u'/' + QString::number(seedOf(target), 16);
    const QImage card = DemoPictures::draw(DemoPictures::TitleCard, QSize(640, 480), caption, subtitle, seedOf(target));
    if (!card.save(base + QStringLiteral(".png"))) {
        jobs.fail(QStringLiteral("cannot write %1.png").arg(base));
        return;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    jobs.add([base, target, narration] {
        QString error = speak(narration, base + QStringLiteral(".wav"));
        return error.isEmpty() ? makeVideo(base + QStringLiteral(".png"), base + QStringLiteral(".wav"), target) : error;
    });
}

// The photo library of a fresh machine: what a student would have photographed, and a short video.
void makePhotos(Jobs& jobs, const QString& work, const QString& folder)
{
    struct Photo {
        DemoPictures::Style style;
        const char* caption;
        const char* text;
    };
    const Photo photos[] = {
        {DemoPictures::Notebook, "我的作业", "秋天的雨，有一盒五颜六色的颜料。你看，它把黄色给了银杏树。"},
        {DemoPictures::Blackboard, "今日板书", "秋天的雨 颜色 气味 声音"},
        {DemoPictures::Landscape, "校园的秋天", ""},
        {DemoPictures::Notebook, "英语单词", "cat dog bird panda monkey apple banana"},
    };
    int n = 0;
    for (const Photo& p : photos) {
        const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(++n, 4, 10, QLatin1Char('0'));
        if (!savePicture(DemoPictures::draw(p.style, QSize(640, 480), QString::fromUtf8(p.caption), QString::fromUtf8(p.text), n), path))
            jobs.fail(QStringLiteral("cannot write %1").arg(path));
    }
    makeVideoJob(jobs, work, folder + QStringLiteral("/VID_%1.mp4").arg(++n, 4, 10, QLatin1Char('0')), QStringLiteral("课堂朗读"),
                 QStringLiteral("三年级二班"), QStringLiteral("秋天的雨，是一把钥匙。"));
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes the demo data's media and the demo photo folder."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("data"), QStringLiteral("The seed folder (its *.json files and static/)."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder the local server serves beside data/static."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("photos"), QStringLiteral("Demo photo folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("Only list the addresses and what each holds.")});
    parser.process(app);
    QTextStream err(stderr);
    const QString dataDir = parser.value(QStringLiteral("data"));
    if (dataDir.isEmpty() || !QFileInfo(dataDir).isDir()) {
        err << "zarvo-demomedia: --data must name the seed folder\n";
        return 2;
    }
    const DemoMediaPlan plan = DemoMediaPlan::fromSeed(dataDir);
    if (parser.isSet(QStringLiteral("list"))) {
        QTextStream out(stdout);
        for (const DemoMediaItem& item : plan.items())
            out << item.path << "\t" << item.caption << "\t" << item.text << "\n";
        return 0;
    }
    const QString outDir = QDir(parser.value(QStringLiteral("out"))).absolutePath();
    const QString photoDir = parser.value(QStringLiteral("photos"));
    if (parser.value(QStringLiteral("out")).isEmpty()) {
        err << "zarvo-demomedia: --out is missing\n";
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    const QString staging = outDir + QStringLiteral(".part");
    const QString work = outDir + QStringLiteral(".work");
    for (const QString& d : {staging, work})
        QDir(d).removeRecursively();
    QDir().mkpath(staging);
    QDir().mkpath(work);

    QSet<QString> paths;
    for (const DemoMediaItem& item : plan.items())
        paths.insert(item.path);

    Jobs jobs;
    int made = 0;
    for (const DemoMediaItem& item : plan.items()) {
        const QString target = staging + u'/' + item.path;
        QDir().mkpath(QFileInfo(target).absolutePath());
        ++made;
        switch (item.kind) {
        case DemoMediaItem::Speech: {
            const QString wav = work + QStringLiteral("/%1.wav").arg(made);
            jobs.add([item, wav, target] {
                QString error = speak(item.text, wav);
                return error.isEmpty() ? encodeMP3(wav, target) : error;
            });
            break;
        }
        case DemoMediaItem::Picture: {
            const DemoPictures::Style style = item.game ? DemoPictures::GameTile : DemoPictures::styleFor(item.path, item.caption);
            QStringList english;
            for (const QStringList& w : item.words)
                english.append(w.first());
            const QString text = item.game ? english.join(u' ') : item.text;
            if (!savePicture(DemoPictures::draw(style, DemoPictures::sizeFor(style, item.size), item.caption, text, seedOf(item.path)), target))
                jobs.fail(QStringLiteral("cannot write %1").arg(target));
            break;
        }
        case DemoMediaItem::Video:
            makeVideoJob(jobs, work, target, item.caption, QStringLiteral("微课视频"), item.caption);
            break;
        case DemoMediaItem::Page: {
            if (item.game) {
                if (!writeFile(target, gamePageHTML(item)))
                    jobs.fail(QStringLiteral("cannot write %1").arg(target));
                break;
            }
            const QString picture = QFileInfo(item.path).completeBaseName() + QStringLiteral(".png");
            const QString pictureAt = QFileInfo(item.path).path() + u'/' + picture;
            if (!writeFile(target, pageHTML(item, paths.contains(pictureAt) ? picture : QString())))
                jobs.fail(QStringLiteral("cannot write %1").arg(target));
            break;
        }
        case DemoMediaItem::Document: {
            const QString error = makeDocument(item, target);
            if (!error.isEmpty())
                jobs.fail(error);
            break;
        }
        }
    }
    const QString photoStaging = photoDir.isEmpty() ? QString() : QDir(photoDir).absolutePath() + QStringLiteral(".part");
    if (!photoStaging.isEmpty()) {
        QDir(photoStaging).removeRecursively();
        QDir().mkpath(photoStaging);
        makePhotos(jobs, work, photoStaging);
    }
    const QStringList errors = jobs.wait();
    QDir(work).removeRecursively();
    if (!errors.isEmpty()) {
        for (const QString& e : errors.mid(0, 5))
            err << "zarvo-demomedia: " << e << "\n";
        return 1;
    }
    // Swap the finished folders in.
    const auto replace = [&](const QString& from, const QString& to) {
        QDir(to).removeRecursively();
        return QDir().rename(from, to);
    };
    if (!replace(staging, outDir) || (!photoStaging.isEmpty() && !replace(photoStaging, QDir(photoDir).absolutePath()))) {
        err << "zarvo-demomedia: cannot move the media into " << outDir << "\n";
        return 1;
    }
    QTextStream(stdout) << "zarvo-demomedia: " << made << " files for the demo data"
                        << (photoDir.isEmpty() ? "" : " and the photo folder") << " in " << clock.elapsed() << " ms\n";
    return 0;
}
