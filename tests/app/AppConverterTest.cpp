// The office converter ends with the app however the app ends: the real program (build/src/app)
// opens a presentation, which starts the converter, and is then ended as scripts/run ends it
// (TERM) or killed outright, while the converter loads the office suite or is stuck in a document;
// nothing of the converter may be left running. What the converters of apps that ended left goes,
// and what the converter of another app on the same data folder uses stays.
#include "DocumentConverter.h"
#include "TestDocuments.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

class AppConverterTest : public zvtest::ServerTest {
protected:
    // The converter the app started, once it runs under that name: a process whose parent is the
    // app; 0 until then.
    static pid_t converterOf(qint64 app, const QByteArray& name)
    {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            // "pid (name) state ppid ...": the name may hold spaces, the last ')' ends it.
            const qsizetype close = line.lastIndexOf(')');
            const QList<QByteArray> after = line.mid(close + 2).split(' ');
            if (line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1) == name && after.size() > 1
                && after[1].toLongLong() == app)
                return pid_t(entry.toInt());
        }
        return 0;
    }
    // The app's environment against the in-process server, its home in `home`, opening `document`.
    QProcessEnvironment appEnvironment(const QString& home, const QString& document)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* address : {"ZARVO_OPENAPI_URL", "ZARVO_UPLOAD_URL", "ZARVO_AVATAR_URL", "ZARVO_FILE_URL", "ZARVO_PUSH_URL"})
            environment.insert(QString::fromLatin1(address), server().baseURL());
        environment.insert(QStringLiteral("ZARVO_HOME"), home);
        environment.insert(QStringLiteral("ZARVO_KEYCHAIN"), QStringLiteral("file"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZARVO_OPEN_DOCUMENT"), server().baseURL() + u'/' + document);
        environment.remove(QStringLiteral("ZARVO_OFFICE_CONVERTER"));
        return environment;
    }
    // Starts the app, which opens the slides at files/docs/lesson.pptx at once, with its home in
    // `home` and `converter` as its converter (its default when empty); its log goes to this
    // process's, unless `keepLog` keeps it for the test to read.
    void startApp(QProcess& app, const QString& home, const QString& converter, bool keepLog = false)
    {
        serveSlides(QStringLiteral("files/docs/lesson.pptx"));
        QProcessEnvironment environment = appEnvironment(home, QStringLiteral("files/docs/lesson.pptx"));
        if (!converter.isEmpty())
            environment.insert(QStringLiteral("ZARVO_OFFICE_CONVERTER"), converter);
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(keepLog ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(ZARVO_APP), {});
    }
    void serveSlides(const QString& path)
    {
        dev::DevResponse slides;
        slides.body = zvtest::presentation({QStringLiteral("第一课")});
        slides.contentType = "application/vnd.ms-powerpoint";
        server().queueResponse(path, slides);
    }
    // Gone, or ended and waiting to be collected by whoever took it over.
    static bool ended(pid_t pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
    }
};

TEST_F(AppConverterTest, NoConverterIsLeftRunningAfterTheAppEnds)
{
    QTemporaryDir folder;
    // A converter stuck in the document that neither reads its pipe nor starts anything.
    ASSERT_TRUE(zvtest::useStandInConverter(folder.path(), "exec sleep 300\n"));
    const QByteArray stuck = qgetenv("ZARVO_OFFICE_CONVERTER");
    qunsetenv("ZARVO_OFFICE_CONVERTER");
    const struct {
        const char* how;
        int signal;
        QByteArray converter; // empty: the app's own
        QByteArray runs; // its process name once it is where the app is ended
    } ends[] = {{"ended with TERM, as scripts/run ends it", SIGTERM, {}, "zarvo-office"},
                {"killed", SIGKILL, {}, "zarvo-office"},
                {"killed while the converter is stuck in a document", SIGKILL, stuck, "sleep"}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        QTemporaryDir home;
        QProcess app;
        startApp(app, home.path(), QString::fromUtf8(end.converter));
        ASSERT_TRUE(app.waitForStarted());
        pid_t converter = 0;
        // Ended while the converter still loads the office suite, when it reads no request.
        ASSERT_TRUE(zvtest::waitUntil([&] { return (converter = converterOf(app.processId(), end.runs)) > 0; }, 60000));
        ::kill(pid_t(app.processId()), end.signal);
        ASSERT_TRUE(app.waitForFinished(30000));
        EXPECT_TRUE(zvtest::waitUntil([&] { return ended(converter); }, 10000)) << "the converter outlived the app";
        if (!ended(converter))
            ::kill(converter, SIGKILL);
    }
}

// An app killed while its converter works on a document leaves the document's copy in the work
// folder; the next run's converter removes it as it starts.
TEST_F(AppConverterTest, TheCopyOfADocumentAKilledAppLeftGoesWhenTheNextConverterStarts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(zvtest::useStandInConverter(folder.path(), "exec sleep 300\n"));
    QTemporaryDir home;
    const QString work = home.path() + QStringLiteral("/Caches/documents/work");
    const auto leftCopies = [&] {
        QStringList copies;
        for (const QString& entry : QDir(work).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(work + u'/' + entry + QStringLiteral("/document.pptx")))
                copies << entry;
        return copies;
    };
    QStringList left;
    for (const char* run : {"killed in the document", "the next run"}) {
        SCOPED_TRACE(run);
        QProcess app;
        startApp(app, home.path(), qEnvironmentVariable("ZARVO_OFFICE_CONVERTER"));
        ASSERT_TRUE(app.waitForStarted());
        pid_t converter = 0;
        if (left.isEmpty()) {
            // In the document: its copy is in a work folder, and the converter never answers.
            ASSERT_TRUE(zvtest::waitUntil([&] { return (converter = converterOf(app.processId(), "sleep")) > 0; }, 60000));
            left = leftCopies();
            ASSERT_EQ(left.size(), 1);
        } else {
            ASSERT_TRUE(zvtest::waitUntil([&] { return (converter = converterOf(app.processId(), "sleep")) > 0; }, 60000));
            EXPECT_FALSE(leftCopies().contains(left[0])) << "the copy the killed app left is gone";
        }
        ::kill(pid_t(app.processId()), SIGKILL);
        ASSERT_TRUE(app.waitForFinished(30000));
        EXPECT_TRUE(zvtest::waitUntil([&] { return ended(converter); }, 10000));
        if (!ended(converter))
            ::kill(converter, SIGKILL);
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The files below `folder` whose path ends with `end`.
QStringList filesEndingWith(const QString& folder, const QString& end)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (const QString path = it.next(); path.endsWith(end))
            found << path;
    return found;
}

// A document shown through the app's converter leaves nothing in the app's log that means nothing
// to its reader: the suite's signature check, at every document's load, wrote "error : Unknown IO
// error" there (libxml2, given a proxy address it does not take).
TEST_F(AppConverterTest, AConvertedDocumentLeavesNoNoiseOfTheConverterInTheAppsLog)
{
    QTemporaryDir home;
    QProcess app;
    startApp(app, home.path(), {}, true);
    ASSERT_TRUE(app.waitForStarted());
    const QString pdf = home.path() + QStringLiteral("/Caches/documents/pdf");
    EXPECT_TRUE(zvtest::waitUntil([&] { return !filesEndingWith(pdf, QStringLiteral(".pdf")).isEmpty(); }, 60000))
        << "the document was converted";
    app.kill();
    ASSERT_TRUE(app.waitForFinished(30000));
    const QString log = QString::fromUtf8(app.readAllStandardError());
    EXPECT_FALSE(log.contains(QStringLiteral("Unknown IO error"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("error : "))) << log.toStdString();
}

// Two windows of the app on one data folder: while one converts a document, the other's converter
// starting on the folder and its 清除缓存 leave that conversion's files alone (its copy of the
// document, its converter's temporary files), and the document is converted.
TEST_F(AppConverterTest, AnotherAppOnTheSameFolderLeavesAConversionUnderWayItsFiles)
{
    QTemporaryDir folder;
    const QString gate = folder.filePath(QStringLiteral("go"));
    const QString verdict = folder.filePath(QStringLiteral("verdict"));
    const QString pdf = folder.filePath(QStringLiteral("made.pdf"));
    writeFile(pdf, zvtest::pdfDocument({QStringLiteral("第一课")}));
    // The app's converter keeps a temporary file while it converts, as the suite does, waits to be
    // let go on, and notes whether its files were still there.
    const QString script = QStringLiteral("printf 12345 > \"$TMPDIR/lu1.tmp\"\n"
                                          "while [ ! -e '%1' ]; do sleep 0.02; done\n"
                                          "if [ -e \"$TMPDIR/lu1.tmp\" ] && [ -e \"$input\" ]; then\n"
                                          "  echo kept > '%2'; cp '%3' \"$output\"; echo done\n"
                                          "else echo taken > '%2'; echo 'failed\tits files were taken'; fi\n");
    ASSERT_TRUE(zvtest::useStandInConverter(folder.path(), script.arg(gate, verdict, pdf).toUtf8()));
    QTemporaryDir home;
    const QString documents = home.path() + QStringLiteral("/Caches/documents");
    QProcess app;
    startApp(app, home.path(), qEnvironmentVariable("ZARVO_OFFICE_CONVERTER"));
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(zvtest::waitUntil(
        [&] { return filesEndingWith(documents + QStringLiteral("/tmp"), QStringLiteral("/lu1.tmp")).size() == 1; }, 60000));
    const QString temporary = filesEndingWith(documents + QStringLiteral("/tmp"), QStringLiteral("/lu1.tmp")).value(0);
    const QStringList copy = filesEndingWith(documents + QStringLiteral("/work"), QStringLiteral("/document.pptx"));
    ASSERT_EQ(copy.size(), 1);

    // The other window, on the same folder: its converter starts, and its caches are cleared.
    const platform::DocumentConverter other(documents);
    other.start();
    ASSERT_TRUE(zvtest::waitUntil([] { return platform::DocumentConverter::runningProcessId() > 0; }));
    other.clearCache();
    EXPECT_TRUE(QFileInfo::exists(temporary)) << "the running converter's temporary file";
    EXPECT_TRUE(QFileInfo::exists(copy[0])) << "the copy of the document under way";

    QFile(gate).open(QIODevice::WriteOnly);
    EXPECT_TRUE(zvtest::waitUntil(
        [&] { return !filesEndingWith(documents + QStringLiteral("/pdf"), QStringLiteral(".pdf")).isEmpty(); }, 30000))
        << "the app kept the PDF made";
    QFile said(verdict);
    EXPECT_TRUE(said.open(QIODevice::ReadOnly));
    EXPECT_EQ(said.readAll().trimmed(), "kept");

    app.kill();
    ASSERT_TRUE(app.waitForFinished(30000));
    platform::DocumentConverter::end();
    EXPECT_TRUE(zvtest::waitUntil([] { return platform::DocumentConverter::runningProcessId() == 0; }));
    qunsetenv("ZARVO_OFFICE_CONVERTER");
}

// The copies of documents and the temporary files that converters killed with their app left go
// soon after the next start, though no document is opened (no converter starts), while what
// another window's conversion and converter hold on the same folder stays.
TEST_F(AppConverterTest, WhatKilledConvertersLeftGoesSoonAfterTheStartWithoutADocument)
{
    QTemporaryDir home;
    const QString documents = home.path() + QStringLiteral("/Caches/documents");
    for (const char* left : {"work/left", "tmp/left"}) {
        writeFile(documents + u'/' + QLatin1String(left) + QStringLiteral("/document.pptx"), QByteArray(3000, 'x'));
        writeFile(documents + u'/' + QLatin1String(left) + QStringLiteral("/.lock"), {});
    }
    // Another window's: a document under way, and its converter.
    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0);
    std::vector<int> held;
    for (const char* busy : {"work/held", "tmp/held"}) {
        const QString path = documents + u'/' + QLatin1String(busy);
        writeFile(path + QStringLiteral("/document.pptx"), QByteArray(3000, 'x'));
        held.push_back(zvtest::holdFolder(path));
        ASSERT_GE(held.back(), 0);
        // Only the app opens it from here on: a sweep that looks at it and leaves it closes it unwritten.
        ASSERT_GE(::inotify_add_watch(inotify, QFile::encodeName(path + QStringLiteral("/.lock")).constData(), IN_CLOSE_NOWRITE),
                  0);
    }
    int lookedAt = 0;
    const auto sweptPast = [&] {
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(inotify, events, sizeof events)) > 0;)
            for (char* at = events; at < events + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                if (reinterpret_cast<inotify_event*>(at)->mask & IN_CLOSE_NOWRITE)
                    ++lookedAt;
        return lookedAt >= 2;
    };

    QProcess app;
    QProcessEnvironment environment = appEnvironment(home.path(), {});
    environment.remove(QStringLiteral("ZARVO_OPEN_DOCUMENT"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(ZARVO_APP), {});
    ASSERT_TRUE(app.waitForStarted());
    EXPECT_TRUE(zvtest::waitUntil(
        [&] {
            return !QFileInfo::exists(documents + QStringLiteral("/work/left"))
                && !QFileInfo::exists(documents + QStringLiteral("/tmp/left")) && sweptPast();
        },
        60000));
    EXPECT_EQ(converterOf(app.processId(), "zarvo-office"), 0) << "no converter was started for it";
    for (const char* busy : {"work/held", "tmp/held"})
        EXPECT_TRUE(QFileInfo::exists(documents + u'/' + QLatin1String(busy) + QStringLiteral("/document.pptx"))) << busy;

    app.kill();
    ASSERT_TRUE(app.waitForFinished(30000));
    for (int lock : held)
        ::close(lock);
    ::close(inotify);
}

} // namespace
