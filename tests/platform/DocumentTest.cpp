// Documents shown as pages: the converter's box (its own profile, the time limit, the cache and
// its cap) with stand-in converter programs.
#include "TestDocuments.h"
#include "TestSupport.h"

#include "BoxedProcess.h"
#include "DocumentConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace documenttest {

using platform::DocumentConverter;
using Outcome = DocumentConverter::Outcome;

// A file of that many bytes, its folder made.
void writeFile(const QString& path, qint64 bytes);

class Converter : public ::testing::Test {
protected:
    void TearDown() override
    {
        DocumentConverter::end();
        EXPECT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() == 0; }));
        qunsetenv("ZARVO_OFFICE_CONVERTER");
    }
    // A stand-in for the converter program: the shell text runs for each request.
    void program(const QByteArray& body) { ASSERT_TRUE(zvtest::useStandInConverter(dir.path(), body)); }
    QString input(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // What the converter has been through when the case's document comes: nothing, a document, or
    // a document and then growth past its kept share (the stand-in grows once `grown` exists).
    enum class Before { Nothing, ADocument, ADocumentAndGrowth };
    void bringTo(Before before, const DocumentConverter& converter, const QString& grown, int& key)
    {
        if (before != Before::Nothing) {
            ASSERT_EQ(run(converter, input(QStringLiteral("a.docx"), "PK"), QString::number(++key)).outcome, Outcome::Converted);
        }
        if (before == Before::ADocumentAndGrowth) {
            const qint64 used = DocumentConverter::runningProcessId();
            writeFile(grown, 0);
            const qint64 share = qint64(converter.limits().keptShare * double(converter.limits().memoryBytes));
            ASSERT_TRUE(zvtest::waitUntil([&] { return platform::BoxedProcess::dataInUse(pid_t(used)) > share; }));
        }
    }

    DocumentConverter::Result run(const DocumentConverter& converter, const QString& path, const QString& key,
                                  std::shared_ptr<DocumentConverter::Job>* started = nullptr, int timeoutMs = 30000)
    {
        std::optional<DocumentConverter::Result> result;
        auto job = converter.convert(path, key, [&](const DocumentConverter::Result& r) { result = r; });
        if (started)
            *started = job;
        EXPECT_TRUE(zvtest::waitUntil([&] { return result.has_value(); }, timeoutMs));
        return result.value_or(DocumentConverter::Result{});
    }
    // Whether anything of the process group is left (a process being collected counts as gone).
    static bool groupGone(pid_t group)
    {
        return zvtest::waitUntil([&] { return ::kill(-group, 0) != 0; });
    }
    static DocumentConverter::Limits limits(int timeLimitMs = 60000)
    {
        DocumentConverter::Limits l;
        l.timeLimitMs = timeLimitMs;
        return l;
    }
    QTemporaryDir dir;
};

// The stand-in writes what it was given (arguments, environment, memory cap, the request) beside
// the PDF it makes, answers as the converter does, and says which process made it.
const QByteArray kMakesPdf = "cd ..\n"
                             "printf '%s\\n' \"$@\" > arguments\n"
                             "env > environment\n"
                             "ulimit -d > data-limit\n"
                             "printf '%s\\n' \"$input\" >> requests\n"
                             "printf '%%PDF-1.4 made by %s' $$ > \"$output\"\n"
                             "cd work\n"
                             "echo done\n";

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isHeld(const QString& path)
{
    const int lock = ::open(QFile::encodeName(path + QStringLiteral("/.lock")).constData(), O_RDONLY | O_CLOEXEC);
    if (lock < 0)
        return false;
    const bool held = ::flock(lock, LOCK_EX | LOCK_NB) != 0;
    ::close(lock);
    return held;
}

QString givenTemporaryFolder(qint64 pid)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& entry : environ.readAll().split('\0'))
        if (entry.startsWith("TMPDIR="))
            return QFile::decodeName(entry.mid(7));
    return {};
}

// The temporary folder the converter was given in the folder's (its TMPDIR), once it runs its
// program; empty if it was given none there.
QString temporaryFolderOf(qint64 pid, const QString& folder)
{
    QString found;
    zvtest::waitUntil([&] { return (found = givenTemporaryFolder(pid)).startsWith(folder + QStringLiteral("/tmp/")); });
    return found.startsWith(folder + QStringLiteral("/tmp/")) ? found : QString();
}

void writeFile(const QString& path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

// The stand-in converter hands a document of a kind over to the program that takes memory as the
// suite does (zvtest::hungryConverter), in the way `how` says, noting it in "tries" first, and
// makes a PDF of everything else.
QByteArray hungryFor(const char* pattern, const QString& how)
{
    return QByteArray("case \"$input\" in ") + pattern + ") printf '%s\\n' \"$input\" >> ../tries; exec '"
        + zvtest::hungryConverter().toUtf8() + "' " + how.toUtf8() + ";; esac\n" + kMakesPdf;
}

// How many times documents of that name's ending were given to a converter, as the stand-in noted
// them in "tries".
qsizetype tries(const QString& folder, const QString& ending)
{
    return fileText(folder + QStringLiteral("/tries")).count(ending + u'\n');
}

DocumentConverter::Limits cappedAt(qint64 megabytes, int timeLimitMs = 60000)
{
    DocumentConverter::Limits l;
    l.memoryBytes = megabytes * 1024 * 1024;
    l.timeLimitMs = timeLimitMs;
    return l;
}

TEST_F(Converter, RunsBoxedInAndKeepsWhatItMadeByKey)
{
    program(kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    const QString document = input(QStringLiteral("--macro=evil.pptx"), "PK");
    EXPECT_TRUE(converter.cachedPdf(QStringLiteral("a\n1")).isEmpty());

    const DocumentConverter::Result made = run(converter, document, QStringLiteral("a\n1"));
    ASSERT_EQ(made.outcome, Outcome::Converted) << made.detail.toStdString();
    EXPECT_EQ(converter.cachedPdf(QStringLiteral("a\n1")), made.pdfPath);
    EXPECT_TRUE(converter.cachedPdf(QStringLiteral("a\n2")).isEmpty()) << "another content is another document";

    const QStringList args = fileText(folder + QStringLiteral("/arguments")).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(args.isEmpty());
    EXPECT_EQ(args.last(), QStringLiteral("file://") + folder + QStringLiteral("/profile"));
    // The document goes under a name of ours, so nothing of the sender's name is an option.
    const QString request = fileText(folder + QStringLiteral("/requests")).trimmed();
    EXPECT_TRUE(request.endsWith(QStringLiteral("/document.pptx"))) << request.toStdString();
    EXPECT_FALSE(request.contains(QStringLiteral("evil")));
    // Its internet leads nowhere, its temporary files stay in its box, and its memory is capped.
    const QString environment = fileText(folder + QStringLiteral("/environment"));
    EXPECT_TRUE(environment.contains(QStringLiteral("\nhttp_proxy=http://127.0.0.1:9\n")));
    EXPECT_TRUE(environment.contains(QStringLiteral("\nhttps_proxy=http://127.0.0.1:9\n")));
    EXPECT_TRUE(environment.contains(QStringLiteral("\nTMPDIR=") + folder + QStringLiteral("/tmp/")));
    EXPECT_EQ(fileText(folder + QStringLiteral("/data-limit")).trimmed().toLongLong(), converter.limits().memoryBytes / 1024);
    const QByteArray profile = fileText(folder + QStringLiteral("/profile/user/registrymodifications.xcu")).toUtf8();
    for (const char* setting :
         {"DisableMacrosExecution\" oor:op=\"fuse\"><value>true", "MacroSecurityLevel\" oor:op=\"fuse\"><value>3",
          "BlockUntrustedRefererLinks\" oor:op=\"fuse\"><value>true", "ooInetHTTPProxyName\" oor:op=\"fuse\"><value>127.0.0.1",
          "AutoCheckEnabled\" oor:op=\"fuse\"><value>false"})
        EXPECT_TRUE(profile.contains(setting)) << setting;
    EXPECT_TRUE(QDir(folder + QStringLiteral("/work")).isEmpty()) << "the work folder is cleared";
}

// One converter takes document after document, and the next start writes the profile's settings
// anew, whatever the suite made of the file meanwhile.
TEST_F(Converter, IsKeptForTheNextDocumentsAndItsProfileIsWrittenAnewAtEachStart)
{
    program(kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    std::shared_ptr<DocumentConverter::Job> first;
    std::shared_ptr<DocumentConverter::Job> second;
    ASSERT_EQ(run(converter, input(QStringLiteral("a.docx"), "PK"), QStringLiteral("a"), &first).outcome, Outcome::Converted);
    const qint64 running = DocumentConverter::runningProcessId();
    ASSERT_GT(running, 0);
    const DocumentConverter::Result made = run(converter, input(QStringLiteral("b.xlsx"), "PK"), QStringLiteral("b"), &second);
    ASSERT_EQ(made.outcome, Outcome::Converted);
    EXPECT_EQ(DocumentConverter::runningProcessId(), running);
    EXPECT_EQ(fileText(made.pdfPath), QStringLiteral("%PDF-1.4 made by %1").arg(running));

    const QString settings = folder + QStringLiteral("/profile/user/registrymodifications.xcu");
    QFile damaged(settings);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<?xml");
    damaged.close();
    DocumentConverter::end();
    ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() == 0; }));
    ASSERT_TRUE(groupGone(pid_t(running)));
    converter.start();
    ASSERT_TRUE(zvtest::waitUntil([&] { return DocumentConverter::runningProcessId() > 0; }));
    EXPECT_NE(DocumentConverter::runningProcessId(), running);
    EXPECT_TRUE(fileText(settings).contains(QStringLiteral("DisableMacrosExecution")));
}

// The suite's memory grows a little with each document: after its share of documents a converter
// is replaced at once by a new one, which the next document finds started.
TEST_F(Converter, AfterItsShareOfDocumentsItIsReplacedAtOnce)
{
    program(kMakesPdf);
    DocumentConverter::Limits share;
    share.documentsPerConverter = 2;
    const DocumentConverter converter(dir.filePath(QStringLiteral("cache")), share);
    qint64 first = 0;
    for (const char* name : {"a.docx", "b.docx"}) {
        const DocumentConverter::Result made = run(converter, input(QLatin1String(name), "PK"), QLatin1String(name));
        ASSERT_EQ(made.outcome, Outcome::Converted);
        first = first ? first : DocumentConverter::runningProcessId();
        EXPECT_EQ(fileText(made.pdfPath), QStringLiteral("%PDF-1.4 made by %1").arg(first));
    }
    EXPECT_TRUE(groupGone(pid_t(first)));
    const qint64 second = DocumentConverter::runningProcessId();
    EXPECT_GT(second, 0) << "the next one is started before the next document comes";
    const DocumentConverter::Result third = run(converter, input(QStringLiteral("c.docx"), "PK"), QStringLiteral("c"));
    EXPECT_EQ(fileText(third.pdfPath), QStringLiteral("%PDF-1.4 made by %1").arg(second));
}

TEST_F(Converter, SaysWhyNothingWasMade)
{
    const QString folder = dir.filePath(QStringLiteral("cache"));
    DocumentConverter::Limits small;
    small.inputBytes = 2000;
    small.unpackedBytes = 100000;
    const DocumentConverter converter(folder, small);
    struct Case {
        const char* why;
        QByteArray program; // empty: the converter is hidden
        QString name;
        QByteArray bytes;
        Outcome outcome;
    };
    const Case cases[] = {
        {"no converter", {}, QStringLiteral("a.docx"), "PK", Outcome::Missing},
        {"too large", kMakesPdf, QStringLiteral("a.docx"), QByteArray(2001, 'x'), Outcome::TooLarge},
        {"a package that says it unpacks to far more than it may", kMakesPdf, QStringLiteral("a.pptx"),
         zvtest::presentation({QStringLiteral("大")}, 100001), Outcome::TooLarge},
        {"one that says so in its zip64 block", kMakesPdf, QStringLiteral("a.pptx"),
         zvtest::presentation({QStringLiteral("大")}, quint64(5) << 30), Outcome::TooLarge},
        {"made nothing", "echo 'failed\tno filter'\n", QStringLiteral("a.docx"), "PK", Outcome::Failed},
        {"could not read it", "echo 'unreadable\tsource file could not be loaded'\n", QStringLiteral("a.docx"), "PK",
         Outcome::Unreadable},
        {"ended in the middle of the document", "kill -9 $$\n", QStringLiteral("a.docx"), "PK", Outcome::Ended},
        {"an .rtf that is not rich text", kMakesPdf, QStringLiteral("a.rtf"), "Hello", Outcome::Failed},
        {"a package named .rtf", kMakesPdf, QStringLiteral("a.rtf"), "PK\x03\x04", Outcome::Failed},
        {"rich text under a presentation's name", kMakesPdf, QStringLiteral("a.pptx"), "{\\rtf1 Hello}", Outcome::Failed},
        {"could not read or write a file of its own", "echo 'ioerror\tcannot write in /tmp'\n", QStringLiteral("a.docx"), "PK",
         Outcome::FileError},
        {"said it made a PDF that is not there", "echo done\n", QStringLiteral("a.docx"), "PK", Outcome::FileError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.program.isEmpty())
            qputenv("ZARVO_OFFICE_CONVERTER", "none");
        else
            program(c.program);
        EXPECT_EQ(DocumentConverter::isAvailable(), !c.program.isEmpty());
        std::shared_ptr<DocumentConverter::Job> job;
        EXPECT_EQ(run(converter, input(c.name, c.bytes), QStringLiteral("k"), &job).outcome, c.outcome);
        EXPECT_TRUE(converter.cachedPdf(QStringLiteral("k")).isEmpty());
        if (c.program == kMakesPdf) {
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/requests"))) << "the converter was never asked";
        }
    }
}

const QByteArray kRichText = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Noto Sans CJK SC;}}\\f0\\fs48 \\u20316?\\u25991? Essay\\par}";
const QByteArray kOldOffice = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(512, '\0');

// The suite reads a file as whatever it finds in it: rich text reaches it named as rich text,
// whichever of the names that hold it it came under, and anything else under its own name.
TEST_F(Converter, RichTextIsReadAsRichTextUnderEitherNameThatHoldsIt)
{
    program(kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    struct Case {
        QString name;
        QByteArray bytes;
        const char* readAs;
    };
    const Case cases[] = {{QStringLiteral("作文.rtf"), kRichText, "/document.rtf"},
                          {QStringLiteral("作文.RTF"), kRichText, "/document.rtf"},
                          {QStringLiteral("旧作文.doc"), kRichText, "/document.rtf"},
                          {QStringLiteral("旧作文.doc"), kOldOffice, "/document.doc"}};
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.readAs);
        const DocumentConverter::Result made = run(converter, input(c.name, c.bytes), QString::number(++key));
        EXPECT_EQ(made.outcome, Outcome::Converted) << made.detail.toStdString();
        const QStringList requests = fileText(folder + QStringLiteral("/requests")).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(requests.size(), key);
        EXPECT_TRUE(requests.last().endsWith(QLatin1String(c.readAs))) << requests.last().toStdString();
    }
}

// A read or a write that fails around the document (its copy, the work folder, the PDF kept, the
// converter's own files) is told from a document that cannot be converted: it says nothing of the
// document, and once the files work again the same document converts.
TEST_F(Converter, AFileThatCannotBeReadOrWrittenIsAFileErrorAndTheNextTryConverts)
{
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const QString once = dir.filePath(QStringLiteral("failed-once"));
    // It fails to write its files at the first document it is given, as the suite does whose
    // temporary folder was taken away.
    program(QStringLiteral("[ -e '%1' ] || { : > '%1'; echo 'ioerror\tcannot make a file in x'; continue; }\n").arg(once).toUtf8()
            + kMakesPdf);
    const DocumentConverter converter(folder);
    converter.start();
    ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() > 0; }));
    const QString document = input(QStringLiteral("课件.pptx"), zvtest::presentation({QStringLiteral("一")}));
    // A file where a folder of the converter's should be.
    const auto block = [&](const QString& name) {
        QDir(folder + u'/' + name).removeRecursively();
        writeFile(folder + u'/' + name, 1);
    };
    const auto unblock = [&](const QString& name) { QFile::remove(folder + u'/' + name); };
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::function<void()> mend;
        bool replaced; // the converter whose own files failed
    };
    const Case cases[] = {
        {"the converter could not write its files", [] {}, [] {}, true},
        {"the document's copy is gone", [&] { QFile::rename(document, document + QStringLiteral(".away")); },
         [&] { QFile::rename(document + QStringLiteral(".away"), document); }, false},
        {"no work folder can be made", [&] { block(QStringLiteral("work")); }, [&] { unblock(QStringLiteral("work")); }, false},
        {"the PDF cannot be kept", [&] { block(QStringLiteral("pdf")); }, [&] { unblock(QStringLiteral("pdf")); }, false},
        {"no folder can be made for a new converter's temporary files",
         [&] {
             DocumentConverter::end();
             ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() == 0; }));
             block(QStringLiteral("tmp"));
         },
         [&] { unblock(QStringLiteral("tmp")); }, false},
    };
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fail();
        const qint64 before = DocumentConverter::runningProcessId();
        const DocumentConverter::Result failed = run(converter, document, QString::number(++key));
        EXPECT_EQ(failed.outcome, Outcome::FileError) << failed.detail.toStdString();
        EXPECT_TRUE(converter.cachedPdf(QString::number(key)).isEmpty());
        if (c.replaced) {
            EXPECT_TRUE(groupGone(pid_t(before)));
            EXPECT_GT(DocumentConverter::runningProcessId(), 0) << "replaced, with new temporary files";
        }
        c.mend();
        const DocumentConverter::Result made = run(converter, document, QString::number(key));
        EXPECT_EQ(made.outcome, Outcome::Converted) << made.detail.toStdString();
    }
}

// The program's own converter over the office suite: rich text becomes a PDF, and a document the
// suite cannot read is unreadable; but when the temporary files of a converter that has made
// nothing yet are taken from under it (as another window's clear of the caches once did), it says
// that a file failed, not the document, and the next try, on a new converter, converts the same
// document. (A converter that has made documents tries a failed one again on a new converter
// before anything is told.)
TEST_F(Converter, TheOfficeSuiteTellsADocumentItCannotReadFromFilesThatFailed)
{
    qunsetenv("ZARVO_OFFICE_CONVERTER");
    ASSERT_TRUE(DocumentConverter::isAvailable());
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    // A first start makes the suite's profile, which takes a while on a busy machine.
    const DocumentConverter::Result rich
        = run(converter, input(QStringLiteral("作文.rtf"), kRichText), QStringLiteral("rich"), nullptr, 110000);
    ASSERT_EQ(rich.outcome, Outcome::Converted) << rich.detail.toStdString();
    QFile pdf(rich.pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    const DocumentConverter::Result damaged
        = run(converter, input(QStringLiteral("坏.doc"), kOldOffice), QStringLiteral("damaged"));
    EXPECT_EQ(damaged.outcome, Outcome::Unreadable) << damaged.detail.toStdString();

    // The converter that answered so was replaced by a new one, which has made nothing yet.
    ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::isReady(); }, 110000));
    const qint64 first = DocumentConverter::runningProcessId();
    const QString temporary = temporaryFolderOf(first, folder);
    ASSERT_FALSE(temporary.isEmpty());
    ASSERT_TRUE(QDir(temporary).removeRecursively());
    const QString document = input(QStringLiteral("作文二.rtf"), kRichText + "\n");
    const DocumentConverter::Result lost = run(converter, document, QStringLiteral("lost"));
    EXPECT_EQ(lost.outcome, Outcome::FileError) << lost.detail.toStdString();
    EXPECT_NE(DocumentConverter::runningProcessId(), first);
    const DocumentConverter::Result again = run(converter, document, QStringLiteral("lost"), nullptr, 110000);
    EXPECT_EQ(again.outcome, Outcome::Converted) << again.detail.toStdString();
}

// The office suite itself, under a small cap, run into it by a presentation of a few dozen
// kilobytes (a hundred slides of 24 shapes, which take it some 400 MB): the document is too large
// to show, whichever way the suite came out of it, which the detail names; the document after it is
// made by a new converter.
TEST_F(Converter, APresentationThatRunsTheOfficeSuiteIntoItsCapIsTooLargeAndTheNextIsMade)
{
    qunsetenv("ZARVO_OFFICE_CONVERTER");
    ASSERT_TRUE(DocumentConverter::isAvailable());
    const DocumentConverter converter(dir.filePath(QStringLiteral("cache")), cappedAt(256));
    const QByteArray deck = zvtest::crowdedPresentation(100, 24);
    EXPECT_LT(deck.size(), 64 * 1024);
    const DocumentConverter::Result heavy
        = run(converter, input(QStringLiteral("全册.pptx"), deck), QStringLiteral("heavy"), nullptr, 110000);
    EXPECT_EQ(heavy.outcome, Outcome::TooLarge) << heavy.detail.toStdString();
    const bool ended = heavy.detail.contains(QStringLiteral("the converter ended"));
    const bool answered = heavy.detail.contains(QStringLiteral("answered"));
    EXPECT_TRUE(ended != answered) << heavy.detail.toStdString();
    RecordProperty("the_suite_at_its_cap", ended ? "ended" : "answered and stayed");
    const DocumentConverter::Result next
        = run(converter, input(QStringLiteral("作文.rtf"), kRichText), QStringLiteral("next"), nullptr, 110000);
    EXPECT_EQ(next.outcome, Outcome::Converted) << next.detail.toStdString();
}

// What a package's directory says it unpacks to: the sum of what it says of each file.
TEST_F(Converter, ReadsWhatAPackageUnpacksToFromItsDirectory)
{
    const QByteArray parts
        = zvtest::storedZip({{QStringLiteral("a.xml"), QByteArray(300, 'a')}, {QStringLiteral("b.xml"), "bb"}});
    const QByteArray slides = zvtest::presentation({QStringLiteral("一")});
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 unpacked;
    };
    const Case cases[] = {
        {"two stored parts", parts, 302},
        {"a commented archive", parts.left(parts.size() - 2) + QByteArray("\x05\x00hello", 7), 302},
        {"a part said to be 3 GB",
         zvtest::storedZip({{QStringLiteral("a.xml"), "a"}}, {{QStringLiteral("a.xml"), quint64(3) << 30}}), qint64(3) << 30},
        {"a part said to be 6 GB (zip64)",
         zvtest::storedZip({{QStringLiteral("a.xml"), "a"}, {QStringLiteral("b.xml"), "b"}},
                           {{QStringLiteral("b.xml"), quint64(6) << 30}}),
         (qint64(6) << 30) + 1},
        {"not a zip", "<html>", -1},
        {"cut short", slides.left(slides.size() - 30), -1},
        {"empty", QByteArray(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DocumentConverter::unpackedSize(input(QStringLiteral("p.zip"), c.bytes)), c.unpacked);
    }
}

// A converter that does not finish in its time is ended with everything it started, and replaced
// at once, so that the next document does not wait for a cold start; a new converter's time was
// the document's own, which is too large to show.
TEST_F(Converter, OneThatRunsOutOfTimeIsEndedWithItsChildrenAndReplaced)
{
    program("sleep 300 &\nwait\n");
    const DocumentConverter converter(dir.filePath(QStringLiteral("cache")), limits(300));
    std::shared_ptr<DocumentConverter::Job> job;
    std::optional<DocumentConverter::Result> result;
    job = converter.convert(input(QStringLiteral("a.xlsx"), "PK"), QStringLiteral("k"),
                            [&](const DocumentConverter::Result& r) { result = r; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return job->processId() > 0 || result; }));
    const pid_t group = pid_t(job->processId());
    ASSERT_GT(group, 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return result.has_value(); }, 30000));
    EXPECT_EQ(result->outcome, Outcome::TooLarge);
    EXPECT_EQ(job->processId(), 0);
    EXPECT_TRUE(groupGone(group)) << "nothing of it is left running";
    EXPECT_GT(DocumentConverter::runningProcessId(), 0);
    EXPECT_NE(DocumentConverter::runningProcessId(), group) << "a new one waits for the next document";
}

// A cancel ends the document at once: one under way ends its converter (which is replaced), one
// waiting for its turn never reaches it.
TEST_F(Converter, ACancelledDocumentEndsAtOnceAndTheNextOneConverts)
{
    program("case \"$input\" in *.xlsx) sleep 300 & wait; continue;; esac\n" + kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    std::optional<DocumentConverter::Result> slow;
    std::optional<DocumentConverter::Result> waiting;
    const auto job = converter.convert(input(QStringLiteral("slow.xlsx"), "PK"), QStringLiteral("slow"),
                                       [&](const DocumentConverter::Result& r) { slow = r; });
    const auto queued = converter.convert(input(QStringLiteral("queued.docx"), "PK"), QStringLiteral("queued"),
                                          [&](const DocumentConverter::Result& r) { waiting = r; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return job->processId() > 0; }));
    const pid_t group = pid_t(job->processId());
    queued->cancel();
    job->cancel();
    ASSERT_TRUE(zvtest::waitUntil([&] { return slow.has_value() && waiting.has_value(); }));
    EXPECT_EQ(slow->outcome, Outcome::Cancelled);
    EXPECT_EQ(waiting->outcome, Outcome::Cancelled);
    EXPECT_TRUE(groupGone(group));
    EXPECT_FALSE(fileText(folder + QStringLiteral("/requests")).contains(QStringLiteral("docx")))
        << "the waiting one was never sent";

    const DocumentConverter::Result next = run(converter, input(QStringLiteral("next.docx"), "PK"), QStringLiteral("next"));
    EXPECT_EQ(next.outcome, Outcome::Converted);
}

// A converter that ends by itself in the middle of a document (a crash of the suite) fails that
// document only: the next one starts a new converter.
TEST_F(Converter, AfterACrashTheNextDocumentStartsANewConverter)
{
    program("case \"$input\" in *.pptx) kill -9 $$;; esac\n" + kMakesPdf);
    const DocumentConverter converter(dir.filePath(QStringLiteral("cache")));
    std::shared_ptr<DocumentConverter::Job> crashed;
    const DocumentConverter::Result first = run(converter, input(QStringLiteral("a.pptx"), "PK"), QStringLiteral("a"), &crashed);
    EXPECT_EQ(first.outcome, Outcome::Ended);
    EXPECT_TRUE(first.detail.contains(QStringLiteral("signal 9"))) << first.detail.toStdString();
    EXPECT_EQ(DocumentConverter::runningProcessId(), 0) << "not started again for nothing";
    EXPECT_EQ(run(converter, input(QStringLiteral("b.docx"), "PK"), QStringLiteral("b")).outcome, Outcome::Converted);
}

// Its memory is capped: a converter that outgrows the cap fails its document, and the machine
// does not feel it.
TEST_F(Converter, OneThatOutgrowsItsMemoryCapIsStopped)
{
    // It doubles a text, noting each size reached, until it cannot.
    program("case \"$input\" in *.pptx)\n"
            "  awk 'BEGIN { s = \"x\"; while (1) { s = s s; print length(s) > \"../grown\"; close(\"../grown\") } }'\n"
            "  echo \"failed\tout of memory\"; continue;;\n"
            "esac\n"
            + kMakesPdf);
    DocumentConverter::Limits capped;
    capped.memoryBytes = qint64(64) * 1024 * 1024;
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder, capped);
    const DocumentConverter::Result grown = run(converter, input(QStringLiteral("a.pptx"), "PK"), QStringLiteral("a"));
    EXPECT_EQ(grown.outcome, Outcome::Failed) << grown.detail.toStdString();
    const qint64 reached = fileText(folder + QStringLiteral("/grown")).trimmed().toLongLong();
    EXPECT_GT(reached, 1024 * 1024);
    EXPECT_LT(reached, capped.memoryBytes);
    EXPECT_EQ(run(converter, input(QStringLiteral("b.docx"), "PK"), QStringLiteral("b")).outcome, Outcome::Converted);
}

// A converter that has had nothing to do for its idle time is ended (on the Scheduler's clock).
TEST_F(Converter, EndsAfterItsIdleTime)
{
    program(kMakesPdf);
    const DocumentConverter converter(dir.filePath(QStringLiteral("cache")));
    ASSERT_EQ(run(converter, input(QStringLiteral("a.docx"), "PK"), QStringLiteral("a")).outcome, Outcome::Converted);
    const qint64 running = DocumentConverter::runningProcessId();
    ASSERT_GT(running, 0);
    zvtest::advance(converter.limits().idleSeconds - 1);
    zvtest::processEvents();
    EXPECT_EQ(DocumentConverter::runningProcessId(), running) << "kept while it may still be wanted";
    ASSERT_EQ(run(converter, input(QStringLiteral("b.docx"), "PK"), QStringLiteral("b")).outcome, Outcome::Converted);
    zvtest::advance(converter.limits().idleSeconds - 1);
    zvtest::processEvents();
    EXPECT_EQ(DocumentConverter::runningProcessId(), running) << "a document starts its idle time again";
    zvtest::advance(2);
    EXPECT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() == 0; }));
    EXPECT_TRUE(groupGone(pid_t(running)));
}

// Making a PDF needs neither a printer nor a signature program: the suite is told to ask no
// printing service for printers, and finds none of the programs its signature back-end would
// start on its path.
TEST_F(Converter, IsStartedWithoutPrintersAndWithoutProgramsOnItsPath)
{
    program(kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    ASSERT_EQ(run(converter, input(QStringLiteral("a.docx"), "PK"), QStringLiteral("a")).outcome, Outcome::Converted);
    const QString environment = u'\n' + fileText(folder + QStringLiteral("/environment"));
    for (const char* off : {"SAL_DISABLE_CUPS", "SAL_DISABLE_CPD", "SAL_DISABLE_PRINTERLIST", "SAL_DISABLE_DEFAULTPRINTER"})
        EXPECT_TRUE(environment.contains(u'\n' + QLatin1String(off) + QStringLiteral("=1\n"))) << off;
    const qsizetype at = environment.indexOf(QStringLiteral("\nGIVEN_PATH="));
    ASSERT_GE(at, 0);
    const QString path = environment.mid(at + 12, environment.indexOf(u'\n', at + 1) - at - 12);
    ASSERT_FALSE(path.isEmpty()) << "an empty entry would be the working folder";
    const QStringList folders = path.split(u':');
    for (const QString& entry : folders)
        EXPECT_TRUE(QDir(entry).isAbsolute() && QDir(entry).isEmpty()) << entry.toStdString();
    for (const char* name : {"gpgconf", "gpg", "gpg2", "gpgsm", "lpstat", "lpc", "sh"})
        EXPECT_TRUE(QStandardPaths::findExecutable(QLatin1String(name), folders).isEmpty()) << name;
}

// Nothing of the app's environment reaches the converter but its language and time zone: its home
// and the XDG folders are folders of its own, so that nothing of the user's is read or written.
TEST_F(Converter, IsGivenAHomeOfItsOwnAndNothingElseOfTheAppsEnvironment)
{
    program(kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    const QByteArray language = qgetenv("LANG");
    qputenv("LANG", "zh_CN.UTF-8");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/0/bus");
    ASSERT_EQ(run(converter, input(QStringLiteral("a.docx"), "PK"), QStringLiteral("a")).outcome, Outcome::Converted);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("LANG", language);
    QHash<QString, QString> given;
    for (const QString& line : fileText(folder + QStringLiteral("/environment")).split(u'\n', Qt::SkipEmptyParts))
        given.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    EXPECT_EQ(given.value(QStringLiteral("LANG")), QStringLiteral("zh_CN.UTF-8"));
    EXPECT_FALSE(given.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
    for (const char* own : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        SCOPED_TRACE(own);
        const QFileInfo made(given.value(QLatin1String(own)));
        EXPECT_TRUE(made.isDir());
        EXPECT_TRUE(made.absoluteFilePath().startsWith(folder + u'/'));
    }
    EXPECT_EQ(QFileInfo(given.value(QStringLiteral("XDG_RUNTIME_DIR"))).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "a runtime folder is its owner's alone";
}

// The converter that answered anything but a PDF, or kept more than a quarter of its cap after
// one, is replaced at once, before the next document comes; one that made a PDF and kept little
// stays.
TEST_F(Converter, IsReplacedAfterAnythingButAPdfAndAfterKeepingTooMuchOfADocument)
{
    const QString pdf = input(QStringLiteral("made.pdf"), zvtest::pdfDocument({QStringLiteral("一")}));
    struct Case {
        const char* what;
        QByteArray program;
        Outcome outcome;
        bool replaced;
    };
    const Case cases[] = {
        {"answered that it cannot read it",
         "case \"$input\" in *.pptx) echo 'unreadable\tno filter read it'; continue;; esac\n" + kMakesPdf, Outcome::Unreadable,
         true},
        {"answered that it failed", "case \"$input\" in *.pptx) echo 'failed\tno'; continue;; esac\n" + kMakesPdf,
         Outcome::Failed, true},
        {"kept 100 MB of its 256 MB", hungryFor("*.pptx", QStringLiteral("keep100 \"$output\" '%1'").arg(pdf)),
         Outcome::Converted, true},
        {"kept little", kMakesPdf, Outcome::Converted, false},
    };
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program(c.program);
        DocumentConverter::end();
        ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() == 0; }));
        const DocumentConverter converter(dir.filePath(QStringLiteral("cache")), cappedAt(256));
        converter.start();
        ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::isReady(); }));
        const qint64 first = DocumentConverter::runningProcessId();
        const DocumentConverter::Result told = run(converter, input(QStringLiteral("a.pptx"), "PK"), QString::number(++key));
        EXPECT_EQ(told.outcome, c.outcome) << told.detail.toStdString();
        const qint64 next = DocumentConverter::runningProcessId();
        EXPECT_GT(next, 0) << "a converter waits for the next document";
        EXPECT_EQ(next != first, c.replaced);
        if (c.replaced) {
            EXPECT_TRUE(groupGone(pid_t(first)));
        }
        const DocumentConverter::Result after = run(converter, input(QStringLiteral("b.docx"), "PK"), QString::number(++key));
        ASSERT_EQ(after.outcome, Outcome::Converted) << after.detail.toStdString();
        EXPECT_EQ(fileText(after.pdfPath), QStringLiteral("%PDF-1.4 made by %1").arg(next));
    }
}

// A document that fails on a converter that has already made one, in whatever way but running it
// into its memory cap or past its time limit (below), is tried once more on a new converter before
// anything is told: there it is made. On a new converter it is told at once.
TEST_F(Converter, ADocumentThatFailedOnAConverterThatHadWorkedIsTriedOnceMoreOnANewOne)
{
    const QString folder = dir.filePath(QStringLiteral("cache"));
    struct Case {
        const char* what;
        QByteArray fails;
    };
    const Case cases[] = {
        {"answered that it cannot read it", "echo 'unreadable\tno filter read it'"},
        {"answered that it failed", "echo 'failed\tno'"},
        {"answered that a file failed", "echo 'ioerror\tcannot write in /tmp'"},
        {"ended in it", "kill -9 $$"},
    };
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // It fails the presentation once it has made a document, never before.
        program("case \"$input\" in *.pptx) printf '%s\\n' \"$input\" >> ../tries\n"
                "  [ -e \"../made-by-$$\" ] && { "
                + c.fails + "; continue; };; esac\n" + ": > \"../made-by-$$\"\n" + kMakesPdf);
        QFile::remove(folder + QStringLiteral("/tries"));
        const DocumentConverter converter(folder, cappedAt(256, 3000));
        ASSERT_EQ(run(converter, input(QStringLiteral("a.docx"), "PK"), QString::number(++key)).outcome, Outcome::Converted);
        const qint64 used = DocumentConverter::runningProcessId();
        const DocumentConverter::Result made = run(converter, input(QStringLiteral("b.pptx"), "PK"), QString::number(++key));
        ASSERT_EQ(made.outcome, Outcome::Converted) << made.detail.toStdString();
        EXPECT_NE(fileText(made.pdfPath), QStringLiteral("%PDF-1.4 made by %1").arg(used)) << "made by a new converter";
        EXPECT_EQ(tries(folder, QStringLiteral(".pptx")), 2);
        EXPECT_TRUE(groupGone(pid_t(used)));
    }
    // A new converter's failure is its own: told at once.
    program("case \"$input\" in *.pptx) printf '%s\\n' \"$input\" >> ../tries; echo 'unreadable\tno filter read it'; continue;; "
            "esac\n"
            + kMakesPdf);
    QFile::remove(folder + QStringLiteral("/tries"));
    const DocumentConverter converter(folder);
    EXPECT_EQ(run(converter, input(QStringLiteral("c.pptx"), "PK"), QString::number(++key)).outcome, Outcome::Unreadable);
    EXPECT_EQ(tries(folder, QStringLiteral(".pptx")), 1);
}

// A document that runs a converter into its memory cap is too large to show, however the
// converter comes out of it: ended (the suite aborts where it cannot go on) or still there, holding
// what it took and answering that it can read nothing. That is told at once, on a new converter as
// on one that had made a document and held less than the share of its cap at which it is
// replaced: the room the document had was all but a new converter's. Only a document that came to
// a converter holding more than that (one that grew after its last document) is tried on a new
// one first. The document after it is made by a new converter.
TEST_F(Converter, ADocumentThatRunsAConverterIntoItsCapIsTooLargeAndTriedAgainOnlyAfterAHeavyConverter)
{
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const QString pdf = input(QStringLiteral("made.pdf"), zvtest::pdfDocument({QStringLiteral("一")}));
    const QString grown = dir.filePath(QStringLiteral("grow"));
    struct Case {
        const char* how;
        const char* said; // what the detail says of the converter's end
        Before before;
        qsizetype tries;
    };
    const Case cases[] = {
        {"abort", "signal 6", Before::Nothing, 1},
        {"stuck", "answered unreadable", Before::Nothing, 1},
        {"abort", "signal 6", Before::ADocument, 1},
        {"stuck", "answered unreadable", Before::ADocument, 1},
        {"stuck", "answered unreadable", Before::ADocumentAndGrowth, 2},
    };
    int key = 0;
    for (const Case& c : cases) {
        const char* const on[] = {"on a new converter", "on one that made a document", "on one that grew after its document"};
        SCOPED_TRACE(std::string(c.how) + ' ' + on[int(c.before)]);
        // The converter that grows takes 100 MB of its 256 MB once its document is made and the
        // test lets it, above the quarter at which it is replaced, and takes every later document
        // into its cap.
        const QByteArray grows = "case \"$input\" in *.docx) exec '" + zvtest::hungryConverter().toUtf8() + "' later100 \"$output\" '"
            + pdf.toUtf8() + "' '" + grown.toUtf8() + "' ../tries;; esac\n";
        program((c.before == Before::ADocumentAndGrowth ? grows : QByteArray())
                + hungryFor("*.pptx", QStringLiteral("%1 \"$output\"").arg(QLatin1String(c.how))));
        QFile::remove(folder + QStringLiteral("/tries"));
        QFile::remove(grown);
        const DocumentConverter converter(folder, cappedAt(256));
        ASSERT_NO_FATAL_FAILURE(bringTo(c.before, converter, grown, key));
        const DocumentConverter::Result heavy = run(converter, input(QStringLiteral("heavy.pptx"), "PK"), QString::number(++key));
        EXPECT_EQ(heavy.outcome, Outcome::TooLarge) << heavy.detail.toStdString();
        EXPECT_TRUE(heavy.detail.contains(QLatin1String(c.said))) << heavy.detail.toStdString();
        EXPECT_EQ(tries(folder, QStringLiteral(".pptx")), c.tries);
        const DocumentConverter::Result next = run(converter, input(QStringLiteral("b.docx"), "PK"), QString::number(++key));
        EXPECT_EQ(next.outcome, Outcome::Converted) << next.detail.toStdString();
    }
}

// A document in which the converter ends is told so once, for a fault of the suite may be what
// did it: another try may show it. The second time, in a try of the user's or in the try on a new
// converter that follows one on a converter that had made a document, says that it cannot be
// shown.
TEST_F(Converter, ADocumentThatEndsTheConverterTwiceCannotBeShownAndIsNotTriedAgain)
{
    const QString folder = dir.filePath(QStringLiteral("cache"));
    program("case \"$input\" in *.xlsx) kill -9 $$; continue;; esac\n" + kMakesPdf);
    const DocumentConverter converter(folder, limits(2000));
    const QString document = input(QStringLiteral("crash.xlsx"), "PK");
    EXPECT_EQ(run(converter, document, QStringLiteral("1")).outcome, Outcome::Ended);
    EXPECT_EQ(run(converter, document, QStringLiteral("1")).outcome, Outcome::Failed) << "the same document again";
    EXPECT_EQ(run(converter, input(QStringLiteral("good.docx"), "PK"), QStringLiteral("2")).outcome, Outcome::Converted);
    EXPECT_EQ(run(converter, document, QStringLiteral("3")).outcome, Outcome::Failed) << "tried again on a new converter";
}

// A document that takes the converter past its time limit is too large to show, told after that
// one limit, on a new converter as on one that had made a document and held less than the share
// of its cap at which it is replaced: the time it had was all but what a new converter gives, and
// a try on one would double the wait for the same answer. Only a document that came to a
// converter holding more than that (one that grew after its last document) is tried on a new one
// first, where it is made. Either way the converter it hung is ended and the next document is
// made.
TEST_F(Converter, ADocumentPastTheTimeLimitIsTooLargeAfterOneLimitUnlessTheConvertersStateCanExplainIt)
{
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const QString pdf = input(QStringLiteral("made.pdf"), zvtest::pdfDocument({QStringLiteral("一")}));
    const QString grown = dir.filePath(QStringLiteral("grow"));
    struct Case {
        const char* on;
        Before before;
        Outcome outcome;
        qsizetype tries;
    };
    const Case cases[] = {
        {"a new converter", Before::Nothing, Outcome::TooLarge, 1},
        {"one that made a document and kept little", Before::ADocument, Outcome::TooLarge, 1},
        {"one that grew after its document", Before::ADocumentAndGrowth, Outcome::Converted, 2},
    };
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        // The presentation hangs the converter that grows (it takes 100 MB of its 256 MB once its
        // document is made and the test lets it, above the quarter at which it is replaced), and
        // every converter but a new one after it; a new one after a grown one makes it.
        const QByteArray grows = "case \"$input\" in *.docx) exec '" + zvtest::hungryConverter().toUtf8() + "' later100 \"$output\" '"
            + pdf.toUtf8() + "' '" + grown.toUtf8() + "' ../tries hang;; esac\n";
        const QByteArray hangs = "case \"$input\" in *.pptx) printf '%s\\n' \"$input\" >> ../tries\n"
                                 "  [ -e '"
            + grown.toUtf8() + "' ] || { sleep 300 & wait; continue; };; esac\n";
        program((c.before == Before::ADocumentAndGrowth ? grows : QByteArray()) + hangs + kMakesPdf);
        QFile::remove(folder + QStringLiteral("/tries"));
        QFile::remove(grown);
        DocumentConverter::end();
        ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() == 0; }));
        const DocumentConverter converter(folder, cappedAt(256, 1500));
        ASSERT_NO_FATAL_FAILURE(bringTo(c.before, converter, grown, key));
        std::shared_ptr<DocumentConverter::Job> job;
        const DocumentConverter::Result told = run(converter, input(QStringLiteral("slow.pptx"), "PK"), QString::number(++key), &job);
        EXPECT_EQ(told.outcome, c.outcome) << told.detail.toStdString();
        if (c.outcome == Outcome::TooLarge) {
            EXPECT_TRUE(told.detail.contains(QStringLiteral("time limit"))) << told.detail.toStdString();
        }
        EXPECT_EQ(tries(folder, QStringLiteral(".pptx")), c.tries) << "tried on a new converter only after a grown one";
        EXPECT_EQ(job->processId(), 0);
        const DocumentConverter::Result next = run(converter, input(QStringLiteral("b.docx"), "PK"), QString::number(++key));
        EXPECT_EQ(next.outcome, Outcome::Converted) << next.detail.toStdString();
    }
}

// A converter killed with its app leaves its temporary files, and the copy of the document it
// was converting in its work folder. They go when the next converter starts, and when the app
// asks (which starts no converter); never what a conversion or a converter of another app on the
// same folder holds. A converter's own temporary files are in a folder of its own, held while it
// runs and gone when it ends.
TEST_F(Converter, WhatEndedConvertersLeftGoesButNeverWhatALiveOneHolds)
{
    program(kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    struct Left {
        const char* what;
        QString path;
        bool held;
        bool lockFile;
    };
    const Left left[] = {
        {"a copy of a document killed in its conversion", QStringLiteral("work/a"), false, true},
        {"a work folder killed before its lock was made", QStringLiteral("work/b"), false, false},
        {"a copy under way in another app", QStringLiteral("work/c"), true, true},
        {"the temporary files of a converter killed with its app", QStringLiteral("tmp/d"), false, true},
        {"the temporary files of another app's converter", QStringLiteral("tmp/e"), true, true},
    };
    for (const char* how : {"a converter's start", "the app asks"}) {
        SCOPED_TRACE(how);
        std::vector<int> held;
        for (const Left& l : left) {
            writeFile(folder + u'/' + l.path + QStringLiteral("/document.pptx"), 3000);
            if (l.held)
                held.push_back(zvtest::holdFolder(folder + u'/' + l.path));
            else if (l.lockFile)
                writeFile(folder + u'/' + l.path + QStringLiteral("/.lock"), 0);
        }
        writeFile(folder + QStringLiteral("/tmp/lu1.tmp"), 100); // loose, as older converters left them
        const DocumentConverter converter(folder);
        if (how == std::string_view("a converter's start")) {
            converter.start();
            ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() > 0; }));
        } else {
            converter.removeLeftovers();
            EXPECT_EQ(DocumentConverter::runningProcessId(), 0);
        }
        for (const Left& l : left) {
            SCOPED_TRACE(l.what);
            EXPECT_EQ(QFileInfo::exists(folder + u'/' + l.path), l.held);
        }
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/tmp/lu1.tmp")));
        if (DocumentConverter::runningProcessId() > 0) {
            const QString own = temporaryFolderOf(DocumentConverter::runningProcessId(), folder);
            ASSERT_FALSE(own.isEmpty());
            EXPECT_TRUE(isHeld(own)) << "held while it runs";
            DocumentConverter::end();
            ASSERT_TRUE(zvtest::waitUntil([] { return DocumentConverter::runningProcessId() == 0; }));
            EXPECT_FALSE(QFileInfo::exists(own)) << "gone with it";
        }
        for (int lock : held) {
            ASSERT_GE(lock, 0);
            ::close(lock);
        }
    }
}

// 清除缓存 counts and clears the documents' copies (downloads kept beside them, converted copies,
// work folders left behind, temporary files converters left), never the converter's profile, and
// never what a conversion under way needs, nor what a converter that runs, this app's or another
// app's on the same folder, uses: that conversion goes on and its PDF is kept.
TEST_F(Converter, ItsCacheIsCountedAndClearedWithoutBreakingAConversionUnderWay)
{
    const QString gate = dir.filePath(QStringLiteral("go"));
    // It keeps a temporary file while it converts, as the suite does, and fails without it.
    program(QStringLiteral("printf 12345 > \"$TMPDIR/lu1.tmp\"\n"
                           "while [ ! -e '%1' ]; do sleep 0.02; done\n"
                           "[ -e \"$TMPDIR/lu1.tmp\" ] || { echo 'failed\ttemporary file gone'; continue; }\n")
                .arg(gate)
                .toUtf8()
            + kMakesPdf);
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const DocumentConverter converter(folder);
    const auto put = [&](const QString& relative, qint64 bytes) { writeFile(folder + u'/' + relative, bytes); };
    put(QStringLiteral("profile/user/registrymodifications.xcu"), 500);
    put(QStringLiteral("pdf/0a1b.pdf"), 7000);
    put(QStringLiteral("downloads/0a1b/课件.pptx"), 3000);
    put(QStringLiteral("work/left/document.pptx"), 2000);
    put(QStringLiteral("tmp/lu1.tmp"), 100);
    // Another app's converter, which runs.
    put(QStringLiteral("tmp/other/lu2.tmp"), 300);
    const int other = zvtest::holdFolder(folder + QStringLiteral("/tmp/other"));
    ASSERT_GE(other, 0);
    EXPECT_EQ(converter.cacheSize(), 12100);

    // A document under way, and one waiting for its turn: both stay.
    put(QStringLiteral("downloads/1111/作文.docx"), 400);
    put(QStringLiteral("downloads/2222/讲义.docx"), 600);
    std::optional<DocumentConverter::Result> first;
    std::optional<DocumentConverter::Result> second;
    const auto job = converter.convert(folder + QStringLiteral("/downloads/1111/作文.docx"), QStringLiteral("a"),
                                       [&](const DocumentConverter::Result& r) { first = r; });
    converter.convert(folder + QStringLiteral("/downloads/2222/讲义.docx"), QStringLiteral("b"),
                      [&](const DocumentConverter::Result& r) { second = r; });
    ASSERT_TRUE(zvtest::waitUntil([&] { return job->processId() > 0; }));
    const QString temporary = temporaryFolderOf(job->processId(), folder);
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo::exists(temporary + QStringLiteral("/lu1.tmp")); }));
    // The converter's start took the work folder and the temporary files left before it.
    EXPECT_EQ(converter.cacheSize(), 10000);
    converter.clearCache();
    EXPECT_EQ(converter.cacheSize(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pdf/0a1b.pdf")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/downloads/0a1b")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/profile/user/registrymodifications.xcu")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/downloads/2222/讲义.docx"))) << "waiting for its turn";
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/tmp/other/lu2.tmp"))) << "another app's converter's";
    EXPECT_TRUE(QFileInfo::exists(temporary + QStringLiteral("/lu1.tmp"))) << "this app's converter's";
    const QStringList working = QDir(folder + QStringLiteral("/work")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(working.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/work/") + working[0] + QStringLiteral("/document.docx")));

    QFile(gate).open(QIODevice::WriteOnly);
    ASSERT_TRUE(zvtest::waitUntil([&] { return first && second; }));
    EXPECT_EQ(first->outcome, Outcome::Converted) << first->detail.toStdString();
    EXPECT_EQ(second->outcome, Outcome::Converted) << second->detail.toStdString();
    EXPECT_EQ(converter.cachedPdf(QStringLiteral("a")), first->pdfPath);
    EXPECT_GT(converter.cacheSize(), 0);
    ::close(other);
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
