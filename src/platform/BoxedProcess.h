#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace platform {

// A helper program that this process keeps started and talks to in lines over a pipe (its
// standard input and output), boxed in: a process group of its own, a cap on its memory, no core
// file, and an end with this process however this process ends. It is killed (SIGKILL) when the
// thread that started it ends, so the thread that calls start() must live as long as the helper
// is wanted; it also finds its standard input closed then.
//
// Not thread-safe: one thread starts it, talks to it and ends it.
class BoxedProcess {
public:
    struct Options {
        QString program;
        QStringList arguments;
        // The whole environment, "NAME=value" each.
        QStringList environment;
        QString workingDirectory;
        // The cap on its data (heap and private mappings, RLIMIT_DATA); 0 for none.
        qint64 dataBytes = 0;
    };

    BoxedProcess() = default;
    ~BoxedProcess() { kill(); }
    BoxedProcess(const BoxedProcess&) = delete;
    BoxedProcess& operator=(const BoxedProcess&) = delete;

    bool start(const Options& options, QString* error);
    bool isStarted() const { return m_pid > 0; }
    pid_t processId() const { return m_pid; }
    // What its data takes now, in bytes (VmData: what the cap on it counts); -1 when not known.
    qint64 dataInUse() const;

    // Writes the line (a newline is added); false when the helper no longer reads.
    bool send(const QByteArray& line);

    enum class Read { Line, Ended, TimedOut, Woken };
    // The next line the helper writes (without its newline). Waits at most `timeoutMs` (-1: no
    // limit), and returns Woken as soon as `wakeFd` (>= 0) becomes readable, without reading it.
    Read readLine(QByteArray* line, int timeoutMs, int wakeFd);
    // The descriptor to watch for what the helper writes (or its end); -1 when not started.
    int outputDescriptor() const { return m_output; }

    // Kills the helper's whole group at once and collects it. What ended it, for a report
    // ("exit 1", "signal 9"), from the last process collected.
    void kill();
    QString howItEnded() const { return m_ended; }

private:
    pid_t m_pid = 0;
    int m_input = -1;
    int m_output = -1;
    QByteArray m_pending;
    QString m_ended;
};

} // namespace platform
