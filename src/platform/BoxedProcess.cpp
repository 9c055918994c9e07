#include "BoxedProcess.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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

} // namespace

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
        // Nothing else of this process's open files goes with it.
        ::close_range(3, ~0U, 0);
        if (options.dataBytes > 0)
            ::setrlimit(RLIMIT_DATA, &data);
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0)
            _exit(127);
        ::execve(program.constData(), arguments.pointers.data(), environment.pointers.data());
        _exit(127);
    }
    ::close(toHelper[0]);
    ::close(fromHelper[1]);
    if (pid < 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        ::close(toHelper[1]);
        ::close(fromHelper[0]);
        return false;
    }
    m_pid = pid;
    m_input = toHelper[1];
    m_output = fromHelper[0];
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

qint64 BoxedProcess::dataInUse() const
{
    if (m_pid <= 0)
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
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
