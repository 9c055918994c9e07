// Documents shown as pages: the converter's box (its own profile, the time limit, the cache and
// its cap) with stand-in converter programs.
#include "TestDocuments.h"
#include "TestSupport.h"

#include "DocumentConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>

namespace documenttest {

using platform::DocumentConverter;

class Converter : public ::testing::Test {
protected:
    void TearDown() override { qunsetenv("ZARVO_OFFICE_CONVERTER"); }
    // A stand-in for the converter program: the shell text runs with the real arguments.
    void program(const QByteArray& body) { ASSERT_TRUE(zvtest::useStandInConverter(dir.path(), body)); }
    QString input(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    DocumentConverter::Result run(const DocumentConverter& converter, const QString& path, const QString& key,
                                  std::shared_ptr<DocumentConverter::Job>* started = nullptr)
    {
        std::optional<DocumentConverter::Result> result;
        auto job = converter.convert(path, key, [&](const DocumentConverter::Result& r) { result = r; });
        if (started)
            *started = job;
        EXPECT_TRUE(zvtest::waitUntil([&] { return result.has_value(); }, 30000));
        return result.value_or(DocumentConverter::Result{});
    }
    QTemporaryDir dir;
};

// The stand-in writes its arguments beside the PDF it makes where the real one would.
const QByteArray kMakesPdf = "out=''; last=''; prev=''\n"
                             "for a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a; done\n"
                             "printf '%s\\n' \"$@\" > \"$out/../../../arguments\"\n"
                             "printf '%%PDF-1.4 stand-in' > \"$out/document.pdf\"\n";

TEST_F(Converter, RunsBoxedInAndKeepsWhatItMadeByKey)
{
    program(kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    const QString document = input(QStringLiteral("--macro=evil.pptx"), "PK");
    EXPECT_TRUE(converter.cachedPdf(QStringLiteral("a\n1")).isEmpty());

    const DocumentConverter::Result made = run(converter, document, QStringLiteral("a\n1"));
    ASSERT_EQ(made.outcome, DocumentConverter::Outcome::Converted) << made.detail.toStdString();
    EXPECT_EQ(converter.cachedPdf(QStringLiteral("a\n1")), made.pdfPath);
    EXPECT_TRUE(converter.cachedPdf(QStringLiteral("a\n2")).isEmpty()) << "another content is another document";

    QFile arguments(folder + QStringLiteral("/arguments"));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(arguments.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(args.contains(QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile")));
    for (const char* flag : {"--headless", "--norestore", "--convert-to"})
        EXPECT_TRUE(args.contains(QLatin1String(flag))) << flag;
    // The document goes under a name of ours, so nothing of the sender's name is an option.
    EXPECT_TRUE(args.last().endsWith(QStringLiteral("/document.pptx"))) << args.last().toStdString();
    EXPECT_FALSE(args.join(u' ').contains(QStringLiteral("evil")));
    QFile settings(folder + QStringLiteral("/profile/user/registrymodifications.xcu"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray profile = settings.readAll();
    EXPECT_TRUE(profile.contains("DisableMacrosExecution\" oor:op=\"fuse\"><value>true"));
    EXPECT_TRUE(profile.contains("ooInetHTTPProxyName"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/work")) && !QDir(folder + QStringLiteral("/work")).isEmpty())
        << "the work folder is cleared";
}

TEST_F(Converter, SaysWhyNothingWasMade)
{
    const QString folder = dir.filePath(QStringLiteral("cache"));
    DocumentConverter::Limits limits;
    limits.inputBytes = 10;
    const DocumentConverter converter(folder, limits);
    struct Case {
        const char* why;
        QByteArray program; // empty: the converter is hidden
        QByteArray bytes;
        DocumentConverter::Outcome outcome;
    };
    const Case cases[] = {
        {"no converter", {}, "PK", DocumentConverter::Outcome::Missing},
        {"too large", kMakesPdf, "PK345678901", DocumentConverter::Outcome::TooLarge},
        {"made nothing", "exit 1\n", "PK", DocumentConverter::Outcome::Failed},
        {"could not read it", "echo 'Error: source file could not be loaded'\n", "PK", DocumentConverter::Outcome::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.program.isEmpty())
            qputenv("ZARVO_OFFICE_CONVERTER", "none");
        else
            program(c.program);
        EXPECT_EQ(DocumentConverter::isAvailable(), !c.program.isEmpty());
        EXPECT_EQ(run(converter, input(QStringLiteral("a.docx"), c.bytes), QStringLiteral("k")).outcome, c.outcome);
        EXPECT_TRUE(converter.cachedPdf(QStringLiteral("k")).isEmpty());
    }
}

// A converter that does not finish in its time is ended with everything it started.
TEST_F(Converter, OneThatRunsOutOfTimeIsEndedWithItsChildren)
{
    program("sleep 300 &\nwait\n");
    DocumentConverter::Limits limits;
    limits.timeLimitMs = 200;
    const DocumentConverter converter(dir.filePath(QStringLiteral("cache")), limits);
    std::shared_ptr<DocumentConverter::Job> job;
    pid_t group = 0;
    std::optional<DocumentConverter::Result> result;
    job = converter.convert(input(QStringLiteral("a.xlsx"), "PK"), QStringLiteral("k"),
                            [&](const DocumentConverter::Result& r) { result = r; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return job->processId() > 0 || result; }));
    group = pid_t(job->processId());
    ASSERT_TRUE(zvtest::waitUntil([&] { return result.has_value(); }, 30000));
    EXPECT_EQ(result->outcome, DocumentConverter::Outcome::TimedOut);
    ASSERT_GT(group, 0);
    // Killed processes take a moment to be gone.
    EXPECT_TRUE(zvtest::waitUntil([&] { return ::kill(-group, 0) != 0; }));
}

TEST_F(Converter, TheCacheKeepsTheRecentlyUsedWithinItsCap)
{
    const QString folder = dir.filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 6; ++i) {
        QFile file(folder + QStringLiteral("/%1.pdf").arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
        file.flush();
        // File i was used i minutes ago.
        ASSERT_TRUE(file.setFileTime(now.addSecs(-60 * i), QFileDevice::FileModificationTime));
    }
    DocumentConverter::trimFolder(folder, 100000, 4);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("0.pdf"), QStringLiteral("1.pdf"), QStringLiteral("2.pdf"), QStringLiteral("3.pdf")}));
    DocumentConverter::trimFolder(folder, 250, 10);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("0.pdf"), QStringLiteral("1.pdf")}));
    // The newest stays even over the cap: it is the one in use.
    DocumentConverter::trimFolder(folder, 10, 10);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList{QStringLiteral("0.pdf")});
}

} // namespace documenttest
