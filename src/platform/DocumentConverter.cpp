#include "DocumentConverter.h"

#include "Dispatch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One conversion at a time: two converters on one profile would hand their work to each other,
// and one at a time is what the machine can spare beside the app.
std::mutex g_turn;

// The profile's settings, written before its first start: macros never run (nor ask to), links to
// other documents and pictures on the internet are not followed, every internet address goes to a
// proxy that is not there, and the program never looks for updates.
const char kProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetProxyType" oor:op="fuse"><value>1</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetHTTPProxyName" oor:op="fuse"><value>127.0.0.1</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetHTTPProxyPort" oor:op="fuse"><value>9</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetHTTPSProxyName" oor:op="fuse"><value>127.0.0.1</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetHTTPSProxyPort" oor:op="fuse"><value>9</value></prop></item>
<item oor:path="/org.openoffice.Inet/Settings"><prop oor:name="ooInetNoProxy" oor:op="fuse"><value></value></prop></item>
<item oor:path="/org.openoffice.Office.Jobs/Jobs/org.openoffice.Office.Jobs:Job['UpdateCheck']/Arguments"><prop oor:name="AutoCheckEnabled" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

void endGroup(QProcess& process)
{
    const qint64 pid = process.processId();
    // The converter's launcher starts the program proper as its child: the whole group is ended.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.waitForFinished(5000);
}

} // namespace

DocumentConverter::DocumentConverter(const QString& folder) : m_folder(folder) { }

DocumentConverter::DocumentConverter(const QString& folder, const Limits& limits) : m_folder(folder), m_limits(limits) { }

QString DocumentConverter::program()
{
    const QString set = qEnvironmentVariable("ZARVO_OFFICE_CONVERTER");
    if (set == u"none")
        return {};
    if (!set.isEmpty())
        return QFileInfo(set).isExecutable() ? set : QString();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool DocumentConverter::converts(const QString& extension)
{
    static const QStringList kinds{QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("pps"), QStringLiteral("ppsx"),
                                   QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("xlsx"),
                                   QStringLiteral("odp"), QStringLiteral("odt"),  QStringLiteral("ods"), QStringLiteral("rtf")};
    return kinds.contains(extension.toLower());
}

QString DocumentConverter::cacheFile(const QString& key) const
{
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + QStringLiteral("/pdf/") + QString::fromLatin1(name) + QStringLiteral(".pdf");
}

QString DocumentConverter::cachedPdf(const QString& key) const
{
    const QString path = cacheFile(key);
    if (!QFileInfo(path).isFile())
        return {};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
    return path;
}

void DocumentConverter::trimFolder(const QString& folder, qint64 bytes, int files)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Time);
    qint64 total = 0;
    int kept = 0;
    for (const QFileInfo& entry : entries) {
        total += entry.size();
        // The newest stays whatever its size: it is the one just made or used.
        if (kept == 0 || (kept < files && total <= bytes))
            ++kept;
        else
            QFile::remove(entry.filePath());
    }
}

void DocumentConverter::prepareProfile() const
{
    const QString user = m_folder + QStringLiteral("/profile/user");
    const QString settings = user + QStringLiteral("/registrymodifications.xcu");
    if (QFileInfo::exists(settings))
        return;
    QDir().mkpath(user);
    QFile file(settings);
    if (file.open(QIODevice::WriteOnly))
        file.write(kProfileSettings);
}

std::shared_ptr<DocumentConverter::Job> DocumentConverter::convert(const QString& inputPath, const QString& key,
                                                                   std::function<void(const Result&)> done) const
{
    auto job = std::make_shared<Job>();
    const DocumentConverter self = *this;
    dispatch::global([self, inputPath, key, job, done = std::move(done)] {
        Result result = self.run(inputPath, key, *job);
        job->m_finished = true;
        dispatch::main([done, result = std::move(result)] {
            if (done)
                done(result);
        });
    });
    return job;
}

DocumentConverter::Result DocumentConverter::run(const QString& inputPath, const QString& key, Job& job) const
{
    const QString converter = program();
    if (converter.isEmpty())
        return {Outcome::Missing, {}, QStringLiteral("no converter")};
    const QFileInfo input(inputPath);
    if (input.size() > m_limits.inputBytes)
        return {Outcome::TooLarge, {}, QStringLiteral("%1 bytes").arg(input.size())};
    const QString extension = input.suffix().toLower();
    if (!converts(extension))
        return {Outcome::Failed, {}, QStringLiteral("not a document the converter takes")};

    std::lock_guard turn(g_turn);
    if (job.isCancelled())
        return {Outcome::Cancelled, {}, {}};
    // A hit made while this job waited for its turn.
    if (const QString made = cachedPdf(key); !made.isEmpty())
        return {Outcome::Converted, made, {}};
    prepareProfile();
    // The document under a name of ours: nothing of the sender's name reaches the command line.
    const QString work = m_folder + QStringLiteral("/work/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(work + QStringLiteral("/out"));
    const QString document = work + QStringLiteral("/document.") + extension;
    struct Cleanup {
        QString folder;
        ~Cleanup() { QDir(folder).removeRecursively(); }
    } cleanup{work};
    if (!QFile::copy(inputPath, document))
        return {Outcome::Failed, {}, QStringLiteral("cannot copy the document")};

    QProcess process;
    process.setProgram(converter);
    process.setArguments(
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_folder + QStringLiteral("/profile")).toString(),
         QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
         QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
         QStringLiteral("--outdir"), work + QStringLiteral("/out"), document});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ftp_proxy", "all_proxy"})
        environment.insert(QString::fromLatin1(proxy), QStringLiteral("http://127.0.0.1:9"));
    environment.remove(QStringLiteral("no_proxy"));
    environment.remove(QStringLiteral("NO_PROXY"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that the program it starts ends with it.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted(10000))
        return {Outcome::Failed, {}, process.errorString()};
    job.m_pid = process.processId();
    QElapsedTimer clock;
    clock.start();
    Outcome ended = Outcome::Converted;
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (job.isCancelled())
            ended = Outcome::Cancelled;
        else if (clock.elapsed() > m_limits.timeLimitMs)
            ended = Outcome::TimedOut;
        else
            continue;
        endGroup(process);
        break;
    }
    // Whatever the launcher left behind goes with it.
    if (const qint64 pid = job.m_pid.exchange(0); pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    if (ended != Outcome::Converted)
        return {ended, {}, {}};
    const QString made = work + QStringLiteral("/out/document.pdf");
    if (process.exitStatus() != QProcess::NormalExit || QFileInfo(made).size() <= 0) {
        const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
        // What LibreOffice says of a file none of its filters reads.
        const bool unreadable = said.contains(QLatin1String("source file could not be loaded"));
        return {unreadable ? Outcome::Unreadable : Outcome::Failed, {}, said};
    }
    const QString kept = cacheFile(key);
    QDir().mkpath(QFileInfo(kept).absolutePath());
    QFile::remove(kept);
    if (!QFile::rename(made, kept))
        return {Outcome::Failed, {}, QStringLiteral("cannot keep the PDF")};
    trimFolder(QFileInfo(kept).absolutePath(), m_limits.cacheBytes, m_limits.cacheFiles);
    return {Outcome::Converted, kept, {}};
}

} // namespace platform
