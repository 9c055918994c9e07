#include "DocumentConverter.h"

#include "BoxedProcess.h"
#include "Dispatch.h"
#include "Module.h"
#include "Scheduler.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// The profile's settings, written before each start: macros never run (nor ask to), links to
// other documents and pictures on the internet are not followed, every internet address goes to a
// proxy that is not there, and the program never looks for updates. The suite is also told that
// it has met every version of itself, so that it does not take a first start after an upgrade for
// a reason to run its drawing self-test, seconds of work for a window it never shows.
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
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>999.0</value></prop></item>
</oor:items>
)";

// The suite's own switches, set in the converter's environment: nothing of making a PDF needs a
// printer, and without them the suite asks the printing service for its printers (a connection to
// port 631 of this machine), or, with that service switched off alone, runs lpstat and lpc to list
// them.
const char* const kNoPrinters[] = {"SAL_DISABLE_CUPS", "SAL_DISABLE_CPD", "SAL_DISABLE_PRINTERLIST", "SAL_DISABLE_DEFAULTPRINTER"};

// What of the app's environment the converter is given: its language and time zone, which the
// suite formats dates and numbers by. Nothing else of it (its home, its desktop's settings, a
// display, a message bus, where libraries or plugins are looked for) reaches the converter.
bool passesToTheConverter(const QString& name)
{
    return name == u"LANG" || name == u"LANGUAGE" || name == u"TZ" || name.startsWith(u"LC_");
}

// The converter's whole environment. Its home and the XDG folders are folders of its own (in its
// profile's folder, and its temporary folder for what lives as long as it runs): the suite and
// what it loads read settings from there (the folders of user-dirs.dirs, fontconfig's, dconf's)
// and write into them, and nothing of the user's may be read or changed. Every internet address
// leads to a proxy that is not there. GStreamer, which the suite is never let use for a
// document's media (Suite.cpp), would find no plugins and start no scanner for them if it were.
QStringList boxedEnvironment(const QString& folder, const QString& temporary, const QString& programs)
{
    QStringList environment;
    const QProcessEnvironment app = QProcessEnvironment::systemEnvironment();
    for (const QString& name : app.keys())
        if (passesToTheConverter(name))
            environment << name + u'=' + app.value(name);
    const QString home = folder + QStringLiteral("/profile/home");
    const QString running = temporary + QStringLiteral("/run");
    for (const QString& made : {home + QStringLiteral("/.config"), home + QStringLiteral("/.cache"),
                                home + QStringLiteral("/.local/share"), home + QStringLiteral("/.local/state"), running})
        QDir().mkpath(made);
    QFile::setPermissions(running, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment << QStringLiteral("HOME=") + home << QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config")
                << QStringLiteral("XDG_CACHE_HOME=") + home + QStringLiteral("/.cache")
                << QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/.local/share")
                << QStringLiteral("XDG_STATE_HOME=") + home + QStringLiteral("/.local/state")
                << QStringLiteral("XDG_RUNTIME_DIR=") + running;
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy"})
        environment << QLatin1String(proxy) + QStringLiteral("=http://127.0.0.1:9");
    // An FTP proxy by an ftp:// address: libxml2, which the suite's signature check starts at
    // every document's load, takes no other and wrote "error : Unknown IO error" into the app's
    // log each time.
    environment << QStringLiteral("ftp_proxy=ftp://127.0.0.1:9");
    environment << QStringLiteral("TMPDIR=") + temporary << QStringLiteral("PATH=") + programs;
    for (const char* off : kNoPrinters)
        environment << QLatin1String(off) + QStringLiteral("=1");
    environment << QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0=") + programs << QStringLiteral("GST_REGISTRY_FORK=no");
    return environment;
}

// What of the machine the converter may read besides its own folders: the suite's install (the
// folder of its program folder, and what the links in it lead to, `install`: Debian keeps the
// suite's registry under /etc, its images under /usr/share and its shared extensions under /var),
// the converter program's own folder, the system's libraries, its fonts and the few files of its
// configuration that the suite and the C library read (the loader's cache, the time zones, the
// user names the suite looks itself up by, the fonts' configuration and cache, the memory
// settings the suite's allocator reads, the processors online its thread pools are sized by).
// Nothing of any user's home, nothing of this app's data but the converter's own folders. What is
// not there on a machine is left out.
QStringList readableByTheConverter(const QString& program, const QStringList& install)
{
    QStringList readable{QFileInfo(program).absolutePath()};
    readable << install;
    for (const char* path :
         {"/usr/lib", "/usr/lib64", "/usr/lib32", "/lib", "/lib64", "/usr/local/lib", "/usr/share/fonts", "/usr/local/share/fonts",
          "/usr/share/fontconfig", "/etc/fonts", "/var/cache/fontconfig", "/usr/share/zoneinfo", "/usr/share/locale/locale.alias",
          "/etc/ld.so.cache", "/etc/localtime", "/etc/passwd", "/etc/group", "/etc/nsswitch.conf", "/dev/urandom", "/dev/random",
          "/proc/self", "/proc/filesystems", "/proc/sys/vm/overcommit_memory", "/proc/stat", "/sys/devices/system/cpu/online"})
        readable << QLatin1String(path);
    return readable;
}

// The suite's install folder and every place outside it that a link in it leads to; empty when
// `stop` says so before the walk is through.
QStringList walkTheInstall(const QString& root, const std::function<bool()>& stop)
{
    QStringList install{root};
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    for (int seen = 0; it.hasNext(); ++seen) {
        if (seen % 256 == 0 && stop())
            return {};
        const QFileInfo entry(it.next());
        const QString target = entry.isSymLink() ? entry.canonicalFilePath() : QString();
        if (!target.isEmpty() && !target.startsWith(root + u'/') && !install.contains(target))
            install << target;
    }
    return install;
}

QString g_installed;
std::mutex g_installedMutex;

// The program's own converter, where it is installed; empty before its name is.
QString installedProgram()
{
    std::lock_guard lock(g_installedMutex);
    return g_installed.isEmpty() ? QString() : Module::moduleFolder() + u'/' + g_installed;
}

// Work folders, and converters' temporary folders: each holds a lock (flock) on its ".lock" file
// for as long as its document is converted or its converter runs, so that one whose lock is free
// was left by a converter that ended with its app (a kill, a crash), whichever app of this folder
// that was. The lock dies with the process that holds it; the mutex keeps this process's sweep
// from taking a folder between its making and its lock, and another process's sweep that does so
// is seen by the lock file having gone from the folder.
std::mutex g_workMutex;

class LockedFolder {
public:
    explicit LockedFolder(const QString& root)
    {
        std::lock_guard guard(g_workMutex);
        for (int attempt = 0; attempt < 3 && m_lock < 0; ++attempt) {
            m_path = root + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces);
            if (!QDir().mkpath(m_path))
                continue;
            const QByteArray lockPath = QFile::encodeName(m_path + QStringLiteral("/.lock"));
            const int lock = ::open(lockPath.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
            if (lock < 0)
                continue;
            struct stat held = {};
            struct stat named = {};
            if (::flock(lock, LOCK_EX | LOCK_NB) == 0 && ::fstat(lock, &held) == 0 && ::stat(lockPath.constData(), &named) == 0
                && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                m_lock = lock;
            else
                ::close(lock);
        }
    }
    // Removed while still locked, so that no sweep counts it on its way out.
    ~LockedFolder()
    {
        if (m_lock < 0)
            return;
        QDir(m_path).removeRecursively();
        ::close(m_lock);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool isMade() const { return m_lock >= 0; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_lock = -1;
};

constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

qint64 treeSize(const QFileInfo& entry)
{
    if (entry.isSymLink())
        return 0;
    if (!entry.isDir())
        return entry.size();
    qint64 total = 0;
    for (const QFileInfo& inner : QDir(entry.filePath()).entryInfoList(kEverything))
        total += treeSize(inner);
    return total;
}

// Counts, or removes, the folders under `root` whose lock no one holds (LockedFolder), and
// anything else there.
qint64 sweepLocked(const QString& root, bool remove)
{
    std::lock_guard guard(g_workMutex);
    qint64 total = 0;
    for (const QFileInfo& entry : QDir(root).entryInfoList(kEverything)) {
        int held = -1;
        if (entry.isDir() && !entry.isSymLink()) {
            // No lock file: made by a converter that ended before it could lock it.
            held = ::open(QFile::encodeName(entry.filePath() + QStringLiteral("/.lock")).constData(), O_RDONLY | O_CLOEXEC);
            if (held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) != 0) {
                ::close(held);
                continue;
            }
        }
        total += treeSize(entry);
        if (remove) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        if (held >= 0)
            ::close(held);
    }
    return total;
}

// The folder of a LibreOffice installation's program (which LibreOfficeKit loads) when `program`
// is its soffice, else an empty text.
QString officeFolderOf(const QString& program)
{
    const QString folder = QFileInfo(QFileInfo(program).canonicalFilePath()).absolutePath();
    for (const char* library : {"libmergedlo.so", "libsofficeapp.so"})
        if (QFileInfo::exists(folder + u'/' + QLatin1String(library)))
            return folder;
    return {};
}

// The LibreOffice program folder the converter loads.
QString officeFolder()
{
    const QString set = qEnvironmentVariable("ZARVO_OFFICE_CONVERTER");
    return officeFolderOf(set.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice")) : set);
}

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint64 u64(const char* p) { return qFromLittleEndian<quint64>(p); }

} // namespace

// The converter process and the thread that starts it, talks to it and ends it: one for the
// whole app. The thread runs until the app ends, for the converter is killed when the thread that
// started it ends; the app's end ends both and waits for the thread (shutDown), before any static
// object of the program goes.
class ConverterService {
public:
    static ConverterService& shared()
    {
        // Never destroyed: what its thread uses stays while the thread may still run, and
        // nothing of it is left to tear down once the thread has ended.
        static ConverterService* service = new ConverterService();
        return *service;
    }

    void start(const DocumentConverter& converter) { post(Task{Task::Start, converter, {}, {}, {}, {}, 0}); }
    void convert(const DocumentConverter& converter, const QString& input, const QString& key,
                 std::shared_ptr<DocumentConverter::Job> job, std::function<void(const DocumentConverter::Result&)> done)
    {
        Task task{Task::Convert, converter, input, key, std::move(job), std::move(done), 0};
        task.waiting = QFileInfo(input).canonicalFilePath();
        {
            std::lock_guard lock(m_mutex);
            ++m_waiting[task.waiting];
        }
        post(std::move(task));
    }

    // Counts, or removes, what the folder holds of documents (DocumentConverter::cacheSize): each of
    // its folders but the profile.
    qint64 sweep(const QString& folder, bool remove)
    {
        qint64 total = 0;
        for (const QFileInfo& entry : QDir(folder).entryInfoList(kEverything)) {
            const QString name = entry.fileName();
            if (name == u"profile")
                continue;
            if (name == u"work" || name == u"tmp") {
                // A folder each of documents under way and of converters that run, in this
                // process or another.
                total += sweepLocked(entry.filePath(), remove);
            } else {
                total += sweepFiles(entry, remove);
            }
        }
        return total;
    }
    void end() { post(Task{Task::End, DocumentConverter(QString()), {}, {}, {}, {}, 0}); }
    // The worker looks at what may have changed (a job cancelled).
    void wake()
    {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    }
    qint64 processId() const { return m_pid; }
    bool isReady() const { return m_ready; }

private:
    // The file, or the files below the folder, but the documents that conversions wait for; the
    // folders below it that this empties go too.
    qint64 sweepFiles(const QFileInfo& entry, bool remove)
    {
        if (entry.isDir() && !entry.isSymLink()) {
            qint64 total = 0;
            for (const QFileInfo& inner : QDir(entry.filePath()).entryInfoList(kEverything)) {
                total += sweepFiles(inner, remove);
                if (remove && inner.isDir() && !inner.isSymLink())
                    QDir().rmdir(inner.filePath());
            }
            return total;
        }
        {
            std::lock_guard lock(m_mutex);
            if (!m_waiting.isEmpty() && m_waiting.contains(entry.canonicalFilePath()))
                return 0;
        }
        const qint64 size = entry.isSymLink() ? 0 : entry.size();
        if (remove)
            QFile::remove(entry.filePath());
        return size;
    }

    struct Task {
        enum Kind { Start, Convert, End, EndIfIdle, Quit } kind;
        DocumentConverter converter;
        QString input;
        QString key;
        std::shared_ptr<DocumentConverter::Job> job;
        std::function<void(const DocumentConverter::Result&)> done;
        quint64 generation;
        DocumentConverter::Result result = {};
        // The input as the clear of the caches sees it, for as long as it is wanted.
        QString waiting = {};
    };

    ConverterService() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        m_thread = std::thread([this] { run(); });
        // The app's end ends the converter and its thread at once, and waits for the thread:
        // nothing of it may run while the program's static objects are taken down after main
        // (the thread reads some of Qt's and of this file). A return from main goes through the
        // application object's end, whose post routines run while main still runs; an exit()
        // through the handlers of the C library. A crash or a kill ends the converter through
        // its own watch on the app.
        qAddPostRoutine([] { shared().shutDown(); });
        std::atexit([] { shared().shutDown(); });
    }

    void post(Task task)
    {
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        wake();
    }

    // Ends the converter and its thread, and returns once the thread has ended. Whatever it was
    // doing (a wait, a document, a start) it leaves at its next look at m_quitting; a document's
    // caller hears nothing more.
    void shutDown()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quitting = true;
            if (const qint64 pid = m_pid; pid > 0) {
                ::kill(-pid_t(pid), SIGKILL);
                ::kill(pid_t(pid), SIGKILL);
            }
        }
        wake();
        std::lock_guard joining(m_joinMutex);
        // An exit() called on the thread itself cannot wait for it; it ends with the process.
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
    }

    void drainWake()
    {
        quint64 count = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_wake, &count, sizeof count);
    }

    // Waits for the next task; meanwhile notes the converter saying it is ready, or ending. Quit
    // once the app ends, whatever waits.
    Task next()
    {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_quitting)
                    return Task{Task::Quit, DocumentConverter(QString()), {}, {}, {}, {}, 0};
                if (!m_tasks.empty()) {
                    Task task = std::move(m_tasks.front());
                    m_tasks.pop_front();
                    return task;
                }
            }
            QByteArray line;
            switch (m_process.readLine(&line, -1, m_wake)) {
            case BoxedProcess::Read::Woken:
                drainWake();
                break;
            case BoxedProcess::Read::Line:
                if (line == "ready")
                    m_ready = true;
                break;
            case BoxedProcess::Read::Ended:
                if (m_process.isStarted())
                    stop();
                else
                    drainWakeBlocking();
                break;
            case BoxedProcess::Read::TimedOut:
                break;
            }
        }
    }

    // Nothing runs to be watched: only the wake-up is waited for.
    void drainWakeBlocking()
    {
        pollfd wake{m_wake, POLLIN, 0};
        ::poll(&wake, 1, -1);
        drainWake();
    }

    void run()
    {
        // Writing to a converter that has just ended must fail, not end the app.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        for (;;) {
            Task task = next();
            switch (task.kind) {
            case Task::Quit:
                stop();
                return;
            case Task::Start:
                ++m_generation;
                ensureStarted(task.converter);
                break;
            case Task::End:
                stop();
                break;
            case Task::EndIfIdle:
                if (task.generation == m_generation)
                    stop();
                continue;
            case Task::Convert:
                ++m_generation;
                task.result = convert(task);
                task.job->m_finished = true;
                {
                    std::lock_guard lock(m_mutex);
                    if (--m_waiting[task.waiting] <= 0)
                        m_waiting.remove(task.waiting);
                }
                // Replaced before the next document comes: a new converter starts while this
                // document is read.
                if (m_process.isStarted() && m_documents >= task.converter.limits().documentsPerConverter)
                    replace(task.converter);
                break;
            }
            // The idle time starts again, and then the caller hears of its document.
            const bool running = m_process.isStarted();
            deliver([this, task = std::move(task), running, generation = m_generation] {
                if (running)
                    armIdleEnd(generation, task.converter.limits().idleSeconds);
                if (task.done)
                    task.done(task.result);
            });
        }
    }

    // Runs on the main thread, unless the app is ending.
    void deliver(std::function<void()> fn)
    {
        std::lock_guard lock(m_mutex);
        if (!m_quitting && QCoreApplication::instance())
            dispatch::main(std::move(fn));
    }

    // Main thread: the converter is ended when no document has come for `seconds`.
    void armIdleEnd(quint64 generation, double seconds)
    {
        Scheduler& scheduler = Scheduler::shared();
        if (m_idleTask)
            scheduler.cancel(m_idleTask);
        m_idleTask = scheduler.after(seconds, [this, generation] {
            m_idleTask = 0;
            post(Task{Task::EndIfIdle, DocumentConverter(QString()), {}, {}, {}, {}, generation});
        });
    }

    // Starts a converter for this folder unless one runs; `failed` says why none could start.
    bool ensureStarted(const DocumentConverter& converter, DocumentConverter::Result* failed = nullptr)
    {
        using Outcome = DocumentConverter::Outcome;
        const QString program = DocumentConverter::program();
        if (m_process.isStarted() && m_folder == converter.folder() && m_program == program)
            return true;
        stop();
        if (program.isEmpty()) {
            if (failed)
                *failed = {Outcome::Failed, {}, QStringLiteral("no converter")};
            return false;
        }
        // None starts while the app ends.
        if (quitting()) {
            if (failed)
                *failed = {Outcome::Cancelled, {}, {}};
            return false;
        }
        converter.prepareProfile();
        const QString folder = converter.folder();
        // Its temporary files stay in a folder of its own, locked while it runs: neither a clear
        // of the caches nor another converter's start on this folder (another window of the app)
        // takes them from under it. What converters that ended with their app left goes, their
        // temporary files and the copies of documents in their work folders.
        m_temporary = std::make_unique<LockedFolder>(folder + QStringLiteral("/tmp"));
        if (!m_temporary->isMade()) {
            m_temporary.reset();
            if (failed)
                *failed = {Outcome::FileError, {}, QStringLiteral("cannot make a folder for the temporary files")};
            return false;
        }
        const QString temporary = m_temporary->path();
        sweepLocked(folder + QStringLiteral("/tmp"), true);
        QDir().mkpath(folder + QStringLiteral("/work"));
        sweepLocked(folder + QStringLiteral("/work"), true);
        // No programs on its path: the suite's signature back-end (gpgme) would otherwise start
        // gpgconf, gpg and gpgsm for every document it loads, only to see whether it could check a
        // signature, and the suite has no switch for that. It finds none and goes without.
        const QString programs = folder + QStringLiteral("/programs");
        QDir(programs).removeRecursively();
        QDir().mkpath(programs);
        BoxedProcess::Options options;
        options.program = program;
        options.arguments = {officeFolder(), QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString()};
        options.environment = boxedEnvironment(folder, temporary, programs);
        options.workingDirectory = folder + QStringLiteral("/work");
        options.dataBytes = converter.limits().memoryBytes;
        // Confined by the kernel, for a document from anyone may link any file of the machine (a
        // picture, an object, a text) by its address, which the suite opens as it loads: it reads
        // only what it needs of the machine and its own folders, and writes only these.
        const QString suite = officeFolder();
        const QString install = suite.isEmpty() ? QString() : QFileInfo(suite).absolutePath();
        // Walked once: thousands of files, whose links do not change while the app runs.
        if (!install.isEmpty() && (m_walked != install || m_install.isEmpty())) {
            m_install = walkTheInstall(install, [this] { return quitting(); });
            m_walked = install;
            if (m_install.isEmpty()) {
                if (failed)
                    *failed = {Outcome::Cancelled, {}, {}};
                return false;
            }
        }
        options.readable = readableByTheConverter(program, install.isEmpty() ? QStringList() : m_install) << programs;
        options.writable = QStringList{folder + QStringLiteral("/profile"), options.workingDirectory, temporary,
                                       QStringLiteral("/dev/null")};
        // A stand-in in place of the converter (DocumentConverter::program()) runs the system's
        // programs and the app's own, and its own folder is its own.
        if (program != installedProgram()) {
            options.readable << QStringLiteral("/usr/bin") << QStringLiteral("/bin") << QStringLiteral("/usr/local/bin")
                             << QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
            options.writable << QFileInfo(program).absolutePath();
        }
        options.noNetwork = true;
        QString why;
        if (!m_process.start(options, &why)) {
            m_temporary.reset();
            if (failed)
                *failed = {Outcome::Failed, {}, why};
            return false;
        }
        tellTheConfinement(m_process.confinement());
        m_folder = folder;
        m_program = program;
        m_ready = false;
        m_documents = 0;
        setProcessId(m_process.processId());
        return true;
    }

    // Where the kernel offers no confinement of the converter's files or network, the log says so,
    // once.
    void tellTheConfinement(const BoxedProcess::Confinement& held)
    {
        if (held.landlock == 0 && !m_toldFiles) {
            m_toldFiles = true;
            qWarning("the office converter runs without the kernel's confinement of its files (no Landlock); a document may "
                     "read any file this user may");
        }
        if (!held.networkNamespace && !held.tcpRules && !held.socketFilter && !m_toldNetwork) {
            m_toldNetwork = true;
            qWarning("the office converter runs without the kernel's confinement of its network");
        }
    }

    void stop()
    {
        m_process.kill();
        // Its temporary files go with it, once nothing of it can write them.
        m_temporary.reset();
        m_folder.clear();
        m_ready = false;
        setProcessId(0);
    }

    void setProcessId(qint64 pid)
    {
        // Under the lock: the app's end must not miss a converter just started.
        std::lock_guard lock(m_mutex);
        m_pid = pid;
    }

    bool quitting()
    {
        std::lock_guard lock(m_mutex);
        return m_quitting;
    }

    DocumentConverter::Result convert(const Task& task)
    {
        using Outcome = DocumentConverter::Outcome;
        const DocumentConverter& converter = task.converter;
        DocumentConverter::Job& job = *task.job;
        DocumentConverter::Result refused;
        QString readAs;
        if (converter.refuses(task.input, &refused, &readAs))
            return refused;
        if (job.isCancelled())
            return {Outcome::Cancelled, {}, {}};
        // A hit made while this job waited for its turn.
        if (const QString made = converter.cachedPdf(task.key); !made.isEmpty())
            return {Outcome::Converted, made, {}};

        // The document under a name of ours: nothing of the sender's name reaches the converter.
        const LockedFolder work(converter.folder() + QStringLiteral("/work"));
        if (!work.isMade())
            return {Outcome::FileError, {}, QStringLiteral("cannot make a work folder")};
        const QString document = work.path() + QStringLiteral("/document.") + readAs;
        const QString made = work.path() + QStringLiteral("/document.pdf");
        if (!QFile::copy(task.input, document))
            return {Outcome::FileError, {}, QStringLiteral("cannot copy the document")};

        // The same document, whoever asks for it again: its failures are counted over the tries.
        const QString counted = converter.folder() + u'\n' + task.key;
        Attempt tried = attempt(task, document, made);
        // What the documents before it left in that converter (memory kept, a fault of the suite)
        // may be what failed it: a new converter has the last word. Not for a document that ran
        // into the cap or past the time limit a converter that held less than the share at which
        // it is replaced: the room and the time it had were all but what a new one gives, and the
        // try would only double the wait for the same answer.
        const bool heavyWork = tried.atCap || tried.result.outcome == Outcome::TimedOut;
        if (tried.used && tried.reached && tried.result.outcome != Outcome::Converted && (!heavyWork || tried.heavy)) {
            countFailure(counted, tried.result.outcome);
            if (m_process.processId() == tried.pid)
                stop();
            if (job.isCancelled())
                return {Outcome::Cancelled, {}, {}};
            QFile::remove(made);
            tried = attempt(task, document, made);
        }
        return verdict(converter, counted, tried);
    }

    // A document sent to the converter: what came of it.
    struct Attempt {
        DocumentConverter::Result result;
        // The converter it was sent to, and whether that one had made documents before it.
        pid_t pid = 0;
        bool used = false;
        // Whether the converter took it in hand: answered, ended or ran out of time in it (not
        // refused before, nor cancelled).
        bool reached = false;
        // Whether it ran the converter into its memory cap.
        bool atCap = false;
        // Whether the converter, used, held more than the share of its cap at which it is
        // replaced when the document was sent.
        bool heavy = false;
        // Whether the suite unpacked fonts it carries (the converter answered "done<TAB>fonts").
        bool ownFonts = false;
    };

    // The converter's time limit counts from when it is ready, so that a start (a new converter
    // after another's failure, a busy machine) is not taken for the document's own time; a start
    // gets as long again.
    Attempt attempt(const Task& task, const QString& document, const QString& made)
    {
        using Outcome = DocumentConverter::Outcome;
        using Clock = std::chrono::steady_clock;
        const DocumentConverter& converter = task.converter;
        DocumentConverter::Job& job = *task.job;
        const auto limit = std::chrono::milliseconds(converter.limits().timeLimitMs);
        Attempt tried;
        const QByteArray request = "convert\t" + QFile::encodeName(document) + '\t' + QFile::encodeName(made);
        // One that ended while it waited for work has never seen the document: a new one takes it.
        for (int start = 0; start < 2 && tried.pid == 0; ++start) {
            if (!ensureStarted(converter, &tried.result))
                return tried;
            tried.used = m_documents > 0;
            tried.heavy = tried.used && keepsTooMuch(converter);
            if (m_process.send(request))
                tried.pid = m_process.processId();
            else
                stop();
        }
        if (tried.pid == 0) {
            tried.result = {Outcome::Ended, {}, QStringLiteral("the converter had ended (%1)").arg(m_process.howItEnded())};
            return tried;
        }
        ++m_documents;
        job.m_pid = m_process.processId();
        struct Clear {
            DocumentConverter::Job& job;
            ~Clear() { job.m_pid = 0; }
        } clear{job};
        Clock::time_point deadline = Clock::now() + limit;
        bool ready = m_ready;
        for (;;) {
            QByteArray line;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            switch (m_process.readLine(&line, int(std::max<qint64>(0, left)), m_wake)) {
            case BoxedProcess::Read::Line:
                if (line == "ready") {
                    m_ready = ready = true;
                    deadline = Clock::now() + limit;
                    continue;
                }
                // Said while it works, not an answer: it has run into its memory cap.
                if (line.startsWith("memory")) {
                    tried.atCap = true;
                    continue;
                }
                tried.reached = true;
                tried.result = answered(line, made);
                if (tried.result.outcome != Outcome::Converted) {
                    tried.atCap = tried.atCap || nearItsCap(converter);
                    return tried;
                }
                // Kept or not, the converter has done its part: a PDF that cannot be kept is a
                // file of the app's that failed.
                tried.ownFonts = line == "done\tfonts";
                tried.result = keep(converter, task.key, made);
                tried.reached = tried.result.outcome == Outcome::Converted;
                return tried;
            case BoxedProcess::Read::Ended:
                stop();
                tried.reached = true;
                tried.result = {Outcome::Ended, {}, QStringLiteral("the converter ended (%1)").arg(m_process.howItEnded())};
                return tried;
            case BoxedProcess::Read::TimedOut:
                // One that never got ready says nothing of the document.
                tried.reached = ready;
                tried.atCap = tried.atCap || (ready && nearItsCap(converter));
                replace(converter);
                tried.result = {Outcome::TimedOut, {}, ready ? QString() : QStringLiteral("the converter did not start in time")};
                return tried;
            case BoxedProcess::Read::Woken:
                drainWake();
                if (quitting()) {
                    stop();
                    tried.result = {Outcome::Cancelled, {}, {}};
                    return tried;
                }
                if (job.isCancelled()) {
                    replace(converter);
                    tried.result = {Outcome::Cancelled, {}, {}};
                    return tried;
                }
                continue;
            }
        }
    }

    // Whether the running converter's data is above the share of its cap at which it is replaced.
    bool keepsTooMuch(const DocumentConverter& converter) const
    {
        const DocumentConverter::Limits& limits = converter.limits();
        return limits.memoryBytes > 0 && m_process.dataInUse() > qint64(limits.keptShare * double(limits.memoryBytes));
    }

    // Whether the running converter's data is within an eighth of its cap: a document that took
    // it there left no room for the suite, which then fails whatever it is given.
    bool nearItsCap(const DocumentConverter& converter) const
    {
        const qint64 cap = converter.limits().memoryBytes;
        const qint64 data = m_process.dataInUse();
        return cap > 0 && data >= cap - cap / 8;
    }

    // What is told of the document after its last try. A converter run into its memory cap, or
    // past its time limit, on the document's last try says that the document is too large to
    // show (that try was on a converter whose state could not explain it: a new one, or one that
    // held little); a converter that ended in it a second time says that it cannot be shown. The
    // converter that answered anything but a PDF is replaced before the next document, as is one
    // that kept too much of it.
    DocumentConverter::Result verdict(const DocumentConverter& converter, const QString& counted, const Attempt& tried)
    {
        using Outcome = DocumentConverter::Outcome;
        const DocumentConverter::Result& result = tried.result;
        if (!tried.reached)
            return result;
        const bool stillRuns = m_process.isStarted() && m_process.processId() == tried.pid;
        if (result.outcome == Outcome::Converted) {
            m_failures.remove(counted);
            // The suite keeps the fonts a document carried for as long as it runs, under their
            // names, and their files are gone after it: the next document that names one would
            // be drawn with neither that font nor another.
            if (stillRuns && (keepsTooMuch(converter) || tried.ownFonts))
                replace(converter);
            return result;
        }
        if (stillRuns)
            replace(converter);
        if (tried.atCap)
            return {Outcome::TooLarge, {}, QStringLiteral("it ran the converter into its memory cap: %1").arg(describe(result))};
        if (result.outcome == Outcome::TimedOut)
            return {Outcome::TooLarge, {}, QStringLiteral("it took the converter past its time limit")};
        const int times = countFailure(counted, result.outcome);
        if (result.outcome == Outcome::Ended && times >= 2)
            return {Outcome::Failed, {}, QStringLiteral("the converter ended in it twice: %1").arg(result.detail)};
        return result;
    }

    // How the converter came out of a document, for the log: ended, or what it answered.
    static QString describe(const DocumentConverter::Result& result)
    {
        using Outcome = DocumentConverter::Outcome;
        switch (result.outcome) {
        case Outcome::Ended:
            return result.detail;
        case Outcome::TimedOut:
            return QStringLiteral("past its time limit");
        case Outcome::Unreadable:
            return QStringLiteral("answered unreadable: ") + result.detail;
        case Outcome::FileError:
            return QStringLiteral("answered a file error: ") + result.detail;
        default:
            return QStringLiteral("answered failed: ") + result.detail;
        }
    }

    // Counts a converter ended in the document: how many times one has.
    int countFailure(const QString& counted, DocumentConverter::Outcome outcome)
    {
        if (outcome != DocumentConverter::Outcome::Ended)
            return 0;
        // Documents come one at a time, by hand: a few hundred are more than a session opens.
        if (m_failures.size() > 512)
            m_failures.clear();
        return ++m_failures[counted];
    }

    // A converter ended in the middle of a document, by its time limit or a cancel, is replaced
    // at once: the suite cannot be stopped inside a document, and the next document should not
    // wait for a cold start.
    void replace(const DocumentConverter& converter)
    {
        stop();
        ensureStarted(converter);
    }

    // The converter's answer: a PDF made (not yet kept: pdfPath is where it was made) or why not.
    static DocumentConverter::Result answered(const QByteArray& line, const QString& made)
    {
        using Outcome = DocumentConverter::Outcome;
        const QString why = QString::fromUtf8(line.mid(line.indexOf('\t') + 1));
        if (line.startsWith("unreadable"))
            return {Outcome::Unreadable, {}, why};
        // Its temporary files may be what failed: it is replaced, and a new one has new ones.
        if (line.startsWith("ioerror"))
            return {Outcome::FileError, {}, why};
        if (line != "done" && line != "done\tfonts")
            return {Outcome::Failed, {}, why};
        // Said to be made, yet not there whole: lost on its way to the disk, not the document's
        // doing.
        if (QFileInfo(made).size() <= 0)
            return {Outcome::FileError, {}, QStringLiteral("no PDF made")};
        return {Outcome::Converted, made, {}};
    }

    // The PDF made, kept in the cache by the key.
    static DocumentConverter::Result keep(const DocumentConverter& converter, const QString& key, const QString& made)
    {
        using Outcome = DocumentConverter::Outcome;
        const QString kept = converter.cacheFile(key);
        QDir().mkpath(QFileInfo(kept).absolutePath());
        QFile::remove(kept);
        if (!QFile::rename(made, kept))
            return {Outcome::FileError, {}, QStringLiteral("cannot keep the PDF")};
        DocumentConverter::trimFolder(QFileInfo(kept).absolutePath(), converter.limits().cacheBytes,
                                      converter.limits().cacheFiles);
        return {Outcome::Converted, kept, {}};
    }

    const int m_wake;
    std::thread m_thread;
    std::mutex m_joinMutex;
    std::mutex m_mutex;
    std::deque<Task> m_tasks; // guarded
    bool m_quitting = false; // guarded
    // The documents of conversions asked for and not finished, by canonical path, with their count.
    QHash<QString, int> m_waiting; // guarded
    std::atomic<qint64> m_pid{0};
    // The worker's own.
    BoxedProcess m_process;
    std::unique_ptr<LockedFolder> m_temporary;
    QString m_folder;
    QString m_program;
    std::atomic<bool> m_ready{false};
    int m_documents = 0;
    quint64 m_generation = 0;
    // The suite's install folder walked, and what it and the links in it hold (walkTheInstall).
    QString m_walked;
    QStringList m_install;
    bool m_toldFiles = false;
    bool m_toldNetwork = false;
    // Converters ended in documents not yet converted, by converter folder and key.
    QHash<QString, int> m_failures;
    // Main thread's own.
    Scheduler::TaskId m_idleTask = 0;
};

void DocumentConverter::Job::cancel()
{
    m_cancelled = true;
    ConverterService::shared().wake();
}

DocumentConverter::DocumentConverter(const QString& folder) : m_folder(folder) { }

DocumentConverter::DocumentConverter(const QString& folder, const Limits& limits) : m_folder(folder), m_limits(limits) { }

void DocumentConverter::installProgram(const QString& fileName)
{
    std::lock_guard lock(g_installedMutex);
    g_installed = fileName;
}

QString DocumentConverter::program()
{
    const QString set = qEnvironmentVariable("ZARVO_OFFICE_CONVERTER");
    if (set == u"none")
        return {};
    if (!set.isEmpty() && !QFileInfo(set).isExecutable())
        return {};
    if (!set.isEmpty() && officeFolderOf(set).isEmpty())
        return set;
    if (officeFolder().isEmpty())
        return {};
    const QString path = installedProgram();
    return !path.isEmpty() && QFileInfo(path).isExecutable() ? path : QString();
}

bool DocumentConverter::converts(const QString& extension)
{
    // Plain characters, not a static list: the converter's thread asks too, and nothing it reads
    // may be taken down under it by an exit() before the thread has ended.
    const QString lower = extension.toLower();
    for (const char* kind : {"ppt", "pptx", "pps", "ppsx", "doc", "docx", "xls", "xlsx", "odp", "odt", "ods", "rtf"})
        if (lower == QLatin1String(kind))
            return true;
    return false;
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
    // Written anew each time: the suite rewrites the file itself, and a converter killed while
    // it did so must not leave the next one without these settings.
    const QString user = m_folder + QStringLiteral("/profile/user");
    QDir().mkpath(user);
    QFile file(user + QStringLiteral("/registrymodifications.xcu"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(kProfileSettings);
}

qint64 DocumentConverter::unpackedSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const qint64 size = file.size();
    // The end of the directory: 22 bytes and a comment of at most 65535 after it.
    const qint64 tailStart = std::max<qint64>(0, size - 65557);
    file.seek(tailStart);
    const QByteArray tail = file.read(size - tailStart);
    qsizetype end = tail.size() - 22;
    while (end >= 0 && std::memcmp(tail.constData() + end, "PK\x05\x06", 4) != 0)
        --end;
    if (end < 0)
        return -1;
    const char* record = tail.constData() + end;
    quint64 entries = u16(record + 10);
    quint64 directorySize = u32(record + 12);
    quint64 directoryStart = u32(record + 16);
    // A large archive keeps these in its zip64 record, which a locator just before points to.
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryStart == 0xFFFFFFFF) {
        if (end < 20 || !tail.mid(end - 20, 4).startsWith("PK\x06\x07"))
            return -1;
        const quint64 at = u64(tail.constData() + end - 20 + 8);
        if (at > quint64(size) - 56)
            return -1;
        file.seek(qint64(at));
        const QByteArray zip64 = file.read(56);
        if (zip64.size() < 56 || !zip64.startsWith("PK\x06\x06"))
            return -1;
        entries = u64(zip64.constData() + 32);
        directorySize = u64(zip64.constData() + 40);
        directoryStart = u64(zip64.constData() + 48);
    }
    if (directoryStart > quint64(size) || directorySize > quint64(size) - directoryStart)
        return -1;
    file.seek(qint64(directoryStart));
    const QByteArray directory = file.read(qint64(directorySize));
    if (quint64(directory.size()) != directorySize)
        return -1;
    quint64 total = 0;
    qsizetype at = 0;
    for (quint64 i = 0; i < entries; ++i) {
        if (at + 46 > directory.size() || !directory.mid(at, 4).startsWith("PK\x01\x02"))
            return -1;
        const char* entry = directory.constData() + at;
        quint64 unpacked = u32(entry + 24);
        const qsizetype nameLength = u16(entry + 28);
        const qsizetype extraLength = u16(entry + 30);
        const qsizetype commentLength = u16(entry + 32);
        if (at + 46 + nameLength + extraLength + commentLength > directory.size())
            return -1;
        if (unpacked == 0xFFFFFFFF) {
            // The true size is the first field of the zip64 extra block.
            const char* extra = entry + 46 + nameLength;
            bool found = false;
            for (qsizetype e = 0; e + 4 <= extraLength && !found;) {
                const quint16 id = u16(extra + e);
                const qsizetype length = u16(extra + e + 2);
                if (id == 0x0001 && length >= 8 && e + 4 + length <= extraLength) {
                    unpacked = u64(extra + e + 4);
                    found = true;
                }
                e += 4 + length;
            }
            if (!found)
                return -1;
        }
        // Saturates rather than wraps: a lie as large as the counter is still too large.
        total = unpacked > std::numeric_limits<quint64>::max() - total ? std::numeric_limits<quint64>::max() : total + unpacked;
        at += 46 + nameLength + extraLength + commentLength;
    }
    return qint64(std::min<quint64>(total, quint64(std::numeric_limits<qint64>::max())));
}

bool DocumentConverter::isRichText(const QByteArray& head) { return head.startsWith("{\\rtf"); }

bool DocumentConverter::holdsRichText(const QString& extension)
{
    const QString e = extension.toLower();
    return e == u"rtf" || e == u"doc";
}

bool DocumentConverter::refuses(const QString& inputPath, Result* result, QString* readAs) const
{
    if (program().isEmpty()) {
        *result = {Outcome::Missing, {}, QStringLiteral("no converter")};
        return true;
    }
    const QFileInfo input(inputPath);
    if (input.size() > m_limits.inputBytes) {
        *result = {Outcome::TooLarge, {}, QStringLiteral("%1 bytes").arg(input.size())};
        return true;
    }
    if (!converts(input.suffix())) {
        *result = {Outcome::Failed, {}, QStringLiteral("not a document the converter takes")};
        return true;
    }
    QFile file(inputPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *result = {Outcome::FileError, {}, QStringLiteral("cannot read the document: %1").arg(file.errorString())};
        return true;
    }
    // The suite reads whatever it finds under any name: rich text is taken where it is expected,
    // and then read as what it is.
    const bool richText = isRichText(file.read(5));
    const QString extension = input.suffix().toLower();
    if (extension == u"rtf" && !richText) {
        *result = {Outcome::Failed, {}, QStringLiteral("not rich text")};
        return true;
    }
    if (richText && !holdsRichText(extension)) {
        *result = {Outcome::Failed, {}, QStringLiteral("rich text under the name of another kind")};
        return true;
    }
    *readAs = richText ? QStringLiteral("rtf") : extension;
    // A package that its own directory says unpacks to more than any document of its size
    // would: a few hundred kilobytes can unpack to gigabytes.
    if (const qint64 unpacked = unpackedSize(inputPath); unpacked > m_limits.unpackedBytes) {
        *result = {Outcome::TooLarge, {}, QStringLiteral("unpacks to %1 bytes").arg(unpacked)};
        return true;
    }
    return false;
}

qint64 DocumentConverter::cacheSize() const
{
    // An empty folder would be the working folder.
    return m_folder.isEmpty() ? 0 : ConverterService::shared().sweep(m_folder, false);
}

void DocumentConverter::clearCache() const
{
    if (!m_folder.isEmpty())
        ConverterService::shared().sweep(m_folder, true);
}

void DocumentConverter::removeLeftovers() const
{
    if (m_folder.isEmpty())
        return;
    for (const QString& kind : {QStringLiteral("work"), QStringLiteral("tmp")})
        sweepLocked(m_folder + u'/' + kind, true);
}

void DocumentConverter::start() const { ConverterService::shared().start(*this); }

std::shared_ptr<DocumentConverter::Job> DocumentConverter::convert(const QString& inputPath, const QString& key,
                                                                   std::function<void(const Result&)> done) const
{
    auto job = std::make_shared<Job>();
    ConverterService::shared().convert(*this, inputPath, key, job, std::move(done));
    return job;
}

void DocumentConverter::end() { ConverterService::shared().end(); }

qint64 DocumentConverter::runningProcessId() { return ConverterService::shared().processId(); }

bool DocumentConverter::isReady() { return ConverterService::shared().isReady(); }

} // namespace platform
