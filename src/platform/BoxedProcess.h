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
// It may also be confined by the kernel, itself and everything it starts, whoever runs it (root
// too): files read only below the paths given, written only below others, and no network. Files
// are confined with Landlock; the network with a network namespace of its own (a user namespace
// with it where this process is not privileged), in which no address but its own loopback, down,
// is there, with Landlock's rules on TCP and a filter on the families of the sockets it makes
// (only local ones) besides, for a kernel that refuses the namespace. What the kernel did not
// offer is told by confinement() once it runs; a confinement the kernel offers that fails makes
// the start fail, never a helper that runs without it.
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
        // Confined to these files and folders (their paths resolved as they are when it starts):
        // what it may read and run, and what it may also write, make and remove. Files elsewhere
        // cannot be opened, nor listed. Both empty: its files are not confined.
        QStringList readable;
        QStringList writable;
        // No connection to anything outside it.
        bool noNetwork = false;
    };

    // What held the helper in when it started.
    struct Confinement {
        // The Landlock version whose rules confine its files; 0 when they are not (not asked
        // for, or a kernel without Landlock).
        int landlock = 0;
        // Its network: a namespace of its own, Landlock's rules on TCP, the filter on the
        // families of the sockets it makes.
        bool networkNamespace = false;
        bool tcpRules = false;
        bool socketFilter = false;
    };

    BoxedProcess() = default;
    ~BoxedProcess() { kill(); }
    BoxedProcess(const BoxedProcess&) = delete;
    BoxedProcess& operator=(const BoxedProcess&) = delete;

    bool start(const Options& options, QString* error);
    bool isStarted() const { return m_pid > 0; }
    pid_t processId() const { return m_pid; }
    // How the running helper is confined.
    const Confinement& confinement() const { return m_confinement; }
    // The Landlock version the kernel offers; 0 for none.
    static int landlockVersion();
    // What its data takes now, in bytes (VmData: what the cap on it counts); -1 when not known.
    qint64 dataInUse() const;
    // The same of any process of this machine.
    static qint64 dataInUse(pid_t pid);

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
    Confinement m_confinement;
};

} // namespace platform
