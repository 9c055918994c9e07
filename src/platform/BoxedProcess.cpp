#include "BoxedProcess.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Strings as the child's execve wants them, made before the fork: between fork and exec the
// child of a process with threads may only make calls that are safe in a signal handler.
struct CStrings {
    explicit CStrings(const QStringList& list)
    {
        for (const QString& s : list)
            bytes.push_back(QFile::encodeName(s));
        for (QByteArray& b : bytes)
            pointers.push_back(b.data());
        pointers.push_back(nullptr);
    }
    std::vector<QByteArray> bytes;
    std::vector<char*> pointers;
};

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Landlock's user interface as the kernel has it, written out here: the system's header may be
// older than the kernel it runs on (it stops at the second version here, the kernel is at the
// seventh). What each version adds is only asked for where the kernel says it has it.
namespace landlock {
struct RulesetAttr {
    __u64 handledAccessFs;
    __u64 handledAccessNet; // version 4
    __u64 scoped; // version 6
};
struct PathBeneath {
    __u64 allowedAccess;
    __s32 parentFd;
} __attribute__((packed));
constexpr __u64 kFsAll1 = (1ULL << 13) - 1; // execute .. make a symbolic link
constexpr __u64 kFsRefer = 1ULL << 13; // version 2
constexpr __u64 kFsTruncate = 1ULL << 14; // version 3
constexpr __u64 kFsIoctlDev = 1ULL << 15; // version 5
constexpr __u64 kFsExecute = 1ULL << 0;
constexpr __u64 kFsWriteFile = 1ULL << 1;
constexpr __u64 kFsReadFile = 1ULL << 2;
constexpr __u64 kFsReadDir = 1ULL << 3;
constexpr __u64 kNetBindTcp = 1ULL << 0;
constexpr __u64 kNetConnectTcp = 1ULL << 1;
constexpr __u64 kScopeAbstractUnixSocket = 1ULL << 0;
constexpr __u64 kScopeSignal = 1ULL << 1;
constexpr int kRulePathBeneath = 1;

// What a rule may allow on a file, as against a folder.
constexpr __u64 kFileRights = kFsExecute | kFsWriteFile | kFsReadFile | kFsTruncate | kFsIoctlDev;

__u64 handledFs(int version)
{
    __u64 handled = kFsAll1;
    if (version >= 2)
        handled |= kFsRefer;
    if (version >= 3)
        handled |= kFsTruncate;
    if (version >= 5)
        handled |= kFsIoctlDev;
    return handled;
}
} // namespace landlock

// Only local sockets may be made: nothing that could reach another machine, or this one's
// network, whatever the namespace. io_uring makes sockets of its own, past this filter, and is
// refused as a kernel without it would. A process of another architecture's calls (the 32-bit
// ones of a 64-bit kernel) would pass the socket call by another number: it is killed.
#if defined(__x86_64__)
#define ZARVO_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define ZARVO_AUDIT_ARCH AUDIT_ARCH_AARCH64
#endif

#ifdef ZARVO_AUDIT_ARCH
const sock_filter kSocketFilter[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ZARVO_AUDIT_ARCH, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#if defined(__x86_64__)
    // The x32 calls, the same numbers with this bit.
    BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
#endif
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_io_uring_setup, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAFNOSUPPORT),
};
#endif

// Writes the whole text to the file; what the child does before its exec, so no allocation.
bool writeWhole(const char* path, const char* text, size_t length)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text, length) == ssize_t(length);
    ::close(fd);
    return written;
}

// What the child does to confine itself, made before the fork (see CStrings).
struct Confiner {
    std::vector<QByteArray> readable;
    std::vector<QByteArray> writable;
    bool files = false;
    bool noNetwork = false;
    int version = 0;
    bool privileged = false;
    QByteArray uidMap;
    QByteArray gidMap;

    // In the child, between fork and exec: 0, or the errno of what failed. `done` says what holds.
    int apply(BoxedProcess::Confinement* done) const
    {
        if (noNetwork) {
            // A user namespace with it, with itself in it as itself, where it may not make the
            // network namespace alone (not root, or root in a container).
            if (privileged && ::unshare(CLONE_NEWNET) == 0) {
                done->networkNamespace = true;
            } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
                // The namespace holds whether or not a kernel lets it be mapped (some refuse the
                // maps of an unprivileged namespace): unmapped, the helper only sees itself as the
                // overflow user, and its files are still its own.
                if (writeWhole("/proc/self/setgroups", "deny", 4)
                    && writeWhole("/proc/self/uid_map", uidMap.constData(), size_t(uidMap.size())))
                    writeWhole("/proc/self/gid_map", gidMap.constData(), size_t(gidMap.size()));
                done->networkNamespace = true;
            }
        }
        // Nothing it runs gains privileges (a set-user-ID program): what Landlock and the filter
        // need of a process that is not privileged.
        if ((files || noNetwork) && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            return errno;
        landlock::RulesetAttr attr = {};
        if (files && version > 0)
            attr.handledAccessFs = landlock::handledFs(version);
        if (noNetwork && version >= 4)
            attr.handledAccessNet = landlock::kNetBindTcp | landlock::kNetConnectTcp;
        // Nor may it signal, or reach through an abstract socket, anything outside its box.
        if ((files || noNetwork) && version >= 6)
            attr.scoped = landlock::kScopeAbstractUnixSocket | landlock::kScopeSignal;
        if (attr.handledAccessFs || attr.handledAccessNet || attr.scoped) {
            const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
            if (ruleset < 0)
                return errno;
            const __u64 reading = landlock::kFsExecute | landlock::kFsReadFile | landlock::kFsReadDir;
            if (int failed = allow(ruleset, readable, reading & attr.handledAccessFs))
                return failed;
            if (int failed = allow(ruleset, writable, attr.handledAccessFs))
                return failed;
            const bool restricted = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
            const int why = errno;
            ::close(ruleset);
            if (!restricted)
                return why;
            done->landlock = attr.handledAccessFs ? version : 0;
            done->tcpRules = attr.handledAccessNet != 0;
        }
#ifdef ZARVO_AUDIT_ARCH
        if (noNetwork) {
            const sock_fprog program = {static_cast<unsigned short>(std::size(kSocketFilter)), const_cast<sock_filter*>(kSocketFilter)};
            if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
                return errno;
            done->socketFilter = true;
        }
#endif
        // Root keeps none of its powers (to mount, to load modules, to read past permissions), in
        // what it runs either.
        if (privileged && (files || noNetwork)) {
            for (int capability = 0; capability <= 63; ++capability) {
                if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) == 0)
                    continue;
                // Past the last capability the kernel knows; any other refusal would leave the
                // capability to come back at the exec.
                if (errno == EINVAL)
                    break;
                return errno;
            }
            __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct none[2] = {};
            if (::syscall(SYS_capset, &header, none) != 0)
                return errno;
        }
        return 0;
    }

    // Rules for the paths that are there; a path that is not is no place to read or write.
    static int allow(int ruleset, const std::vector<QByteArray>& paths, __u64 rights)
    {
        for (const QByteArray& path : paths) {
            const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat what = {};
            landlock::PathBeneath rule = {rights, fd};
            if (::fstat(fd, &what) == 0 && !S_ISDIR(what.st_mode))
                rule.allowedAccess &= landlock::kFileRights;
            const bool added = ::syscall(SYS_landlock_add_rule, ruleset, landlock::kRulePathBeneath, &rule, 0) == 0;
            const int why = errno;
            ::close(fd);
            if (!added)
                return why;
        }
        return 0;
    }
};

} // namespace

int BoxedProcess::landlockVersion()
{
    static const int version = [] {
        const long got = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
        return got > 0 ? int(got) : 0;
    }();
    return version;
}

bool BoxedProcess::start(const Options& options, QString* error)
{
    kill();
    const QByteArray program = QFile::encodeName(options.program);
    CStrings arguments(QStringList{options.program} + options.arguments);
    CStrings environment(options.environment);
    const QByteArray folder = QFile::encodeName(options.workingDirectory);
    int toHelper[2];
    int fromHelper[2];
    if (::pipe2(toHelper, O_CLOEXEC) != 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    if (::pipe2(fromHelper, O_CLOEXEC) != 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        ::close(toHelper[0]);
        ::close(toHelper[1]);
        return false;
    }
    Confiner confiner;
    for (const QString& path : options.readable)
        confiner.readable.push_back(QFile::encodeName(path));
    for (const QString& path : options.writable)
        confiner.writable.push_back(QFile::encodeName(path));
    confiner.files = !options.readable.isEmpty() || !options.writable.isEmpty();
    confiner.noNetwork = options.noNetwork;
    confiner.version = landlockVersion();
    confiner.privileged = ::geteuid() == 0;
    confiner.uidMap = QByteArray::number(::geteuid()) + ' ' + QByteArray::number(::geteuid()) + " 1\n";
    confiner.gidMap = QByteArray::number(::getegid()) + ' ' + QByteArray::number(::getegid()) + " 1\n";
    // What the child says of its confinement, just before its exec.
    struct Report {
        int error = 0;
        Confinement done;
    };
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        for (int fd : {toHelper[0], toHelper[1], fromHelper[0], fromHelper[1]})
            ::close(fd);
        return false;
    }
    const rlimit data{rlim_t(options.dataBytes), rlim_t(options.dataBytes)};
    const rlimit noCore{0, 0};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // What this thread blocks or this process ignores is not the helper's business.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &standard, nullptr);
        // A group of its own, so that whatever it starts is ended with it.
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // This process may have ended before the line above took effect.
        if (::getppid() != parent)
            _exit(127);
        ::dup2(toHelper[0], STDIN_FILENO);
        ::dup2(fromHelper[1], STDOUT_FILENO);
        // The report's pipe as the next descriptor, closed by the exec; nothing else of this
        // process's open files goes with it.
        constexpr int kReport = STDERR_FILENO + 1;
        if (status[1] != kReport && ::dup3(status[1], kReport, O_CLOEXEC) != kReport)
            _exit(127);
        ::close_range(kReport + 1, ~0U, 0);
        if (options.dataBytes > 0)
            ::setrlimit(RLIMIT_DATA, &data);
        ::setrlimit(RLIMIT_CORE, &noCore);
        Report report;
        report.error = confiner.apply(&report.done);
        // A new user namespace clears the signal of its parent's end.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            _exit(127);
        [[maybe_unused]] const ssize_t told = ::write(kReport, &report, sizeof report);
        if (report.error != 0)
            _exit(126);
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0)
            _exit(127);
        ::execve(program.constData(), arguments.pointers.data(), environment.pointers.data());
        _exit(127);
    }
    ::close(toHelper[0]);
    ::close(fromHelper[1]);
    ::close(status[1]);
    if (pid < 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        ::close(toHelper[1]);
        ::close(fromHelper[0]);
        ::close(status[0]);
        return false;
    }
    // Until its exec, or its end before it.
    Report report;
    ssize_t got;
    do
        got = ::read(status[0], &report, sizeof report);
    while (got < 0 && errno == EINTR);
    ::close(status[0]);
    m_pid = pid;
    m_input = toHelper[1];
    m_output = fromHelper[0];
    if (got != ssize_t(sizeof report) || report.error != 0) {
        kill();
        *error = got != ssize_t(sizeof report) ? QStringLiteral("it ended before it started")
                                               : QStringLiteral("cannot confine it: ") + QString::fromLocal8Bit(strerror(report.error));
        return false;
    }
    m_confinement = report.done;
    m_pending.clear();
    m_ended.clear();
    return true;
}

bool BoxedProcess::send(const QByteArray& line)
{
    if (m_input < 0)
        return false;
    const QByteArray whole = line + '\n';
    qsizetype done = 0;
    while (done < whole.size()) {
        // A helper that has ended gives EPIPE; the thread that talks to it blocks SIGPIPE.
        const ssize_t written = ::write(m_input, whole.constData() + done, size_t(whole.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

BoxedProcess::Read BoxedProcess::readLine(QByteArray* line, int timeoutMs, int wakeFd)
{
    for (;;) {
        if (const qsizetype end = m_pending.indexOf('\n'); end >= 0) {
            *line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            return Read::Line;
        }
        if (m_output < 0)
            return Read::Ended;
        pollfd watched[2] = {{m_output, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(watched, wakeFd >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Read::TimedOut;
        if (wakeFd >= 0 && (watched[1].revents & POLLIN))
            return Read::Woken;
        char buffer[4096];
        const ssize_t got = ::read(m_output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return Read::Ended;
        m_pending.append(buffer, got);
    }
}

qint64 BoxedProcess::dataInUse() const { return m_pid > 0 ? dataInUse(m_pid) : -1; }

qint64 BoxedProcess::dataInUse(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

void BoxedProcess::kill()
{
    closeDescriptor(m_input);
    closeDescriptor(m_output);
    if (m_pid <= 0)
        return;
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    int status = 0;
    pid_t collected;
    do
        collected = ::waitpid(m_pid, &status, 0);
    while (collected < 0 && errno == EINTR);
    if (collected == m_pid)
        m_ended = WIFSIGNALED(status) ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                                      : QStringLiteral("exit %1").arg(WEXITSTATUS(status));
    m_pid = 0;
}

} // namespace platform
