// Start-up as a user meets it, timed from outside: from starting the process to the line its
// first-frame probe writes once the frame is painted.
//  - Cold start: the app on a fresh data folder up to its painted sign-in screen, beside a
//    minimal Qt Widgets program that shows one label in a window of the same size. The two
//    are started in turn, so that both see the same machine; the medians are compared.
//  - Automatic sign-in: the app with kept credentials up to its painted home, against the
//    local server on loopback.
#include "BenchRun.h"
#include "Keychain.h"
#include "Sandbox.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 30000;

// ZARVO_BENCH_APP names another build of the app to time, e.g. one from before a change.
QString appPath()
{
    const QString other = qEnvironmentVariable("ZARVO_BENCH_APP");
    return other.isEmpty() ? QStringLiteral(ZARVO_APP) : other;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QProcessEnvironment baseEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

struct Start {
    double ms = -1;     // from the start of the process to its "first-frame" line; negative when it never came
    double cpuMs = 0;   // processor time the process used, all its threads together
};

// Started by hand rather than through QProcess, so that the processor time of the child (which
// a busy machine does not inflate as it does the wall time) can be had from wait4.
Start timeToFirstFrame(const QString& program, const QProcessEnvironment& env)
{
    Start result;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> envBytes;
    for (const QString& e : env.toStringList())
        envBytes.push_back(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(path.constData()), nullptr};

    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) {
        close(out[0]);
        return result;
    }
    QByteArray seen;
    while (clock.elapsed() < kTimeoutMs) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, int(kTimeoutMs - clock.elapsed())) <= 0)
            break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, n);
        if (seen.contains("first-frame\n")) {
            result.ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (result.ms < 0)
        kill(pid, SIGKILL);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return result;
}

void BM_ColdStart(benchmark::State& state)
{
    const int starts = BenchRun::size(11, 1);
    std::vector<double> app, window, appCpu, windowCpu;
    for (auto _ : state) {
        app.clear();
        window.clear();
        appCpu.clear();
        windowCpu.clear();
        // Once each untimed: the files of both programs are then in the page cache alike.
        for (int i = BenchRun::smoke() ? 1 : 0; i <= starts; ++i) {
            QTemporaryDir home;
            QProcessEnvironment env = baseEnvironment();
            env.insert(QStringLiteral("ZARVO_HOME"), home.path());
            env.insert(QStringLiteral("ZARVO_FIRST_FRAME"), QStringLiteral("signin"));
            const Start w = timeToFirstFrame(QStringLiteral(ZARVO_MINIMAL_WINDOW), baseEnvironment());
            const Start a = timeToFirstFrame(appPath(), env);
            if (w.ms < 0 || a.ms < 0) {
                state.SkipWithError(a.ms < 0 ? "the app painted no sign-in screen" : "the minimal window painted nothing");
                return;
            }
            if (i > 0) {
                app.push_back(a.ms);
                window.push_back(w.ms);
                appCpu.push_back(a.cpuMs);
                windowCpu.push_back(w.cpuMs);
            }
        }
        state.SetIterationTime(median(app) / 1000);
    }
    state.counters["app_ms"] = median(app);
    state.counters["window_ms"] = median(window);
    state.counters["ratio"] = median(app) / median(window);
    // The same in processor time, for a machine too busy for the wall time to mean much.
    state.counters["cpu_ratio"] = median(appCpu) / median(windowCpu);
    state.counters["starts"] = double(app.size());
}

// The local server as its own process on a free loopback port.
class LocalServer {
public:
    LocalServer()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A school of its own, fresh from the demo data: the kept one belongs to whoever ran
        // the server last, maybe of another layout.
        m_process.start(QStringLiteral(ZARVO_DEVSERVER), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"),
                                                          m_dir.filePath(QStringLiteral("school.sqlite"))});
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains('\n') && clock.elapsed() < kTimeoutMs && m_process.waitForReadyRead(kTimeoutMs))
            out += m_process.readAllStandardOutput();
        const int at = out.indexOf("http://");
        if (at >= 0)
            m_url = QString::fromLatin1(out.mid(at)).section(u'\n', 0, 0).section(u',', 0, 0).trimmed();
    }
    ~LocalServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    QString url() const { return m_url; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_url;
};

// A data folder as a sign-in by hand leaves it: past the first start, with the account in the
// settings and the password in the secrets file.
void keepCredentials(const QString& home)
{
    platform::Sandbox::setHome(home);
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject(true, QStringLiteral("firstStart"));
    defaults.setObject(QStringLiteral("student"), QStringLiteral("userName"));
    defaults.setObject(QStringLiteral("1"), QStringLiteral("autoLogin"));
    defaults.synchronize();
    platform::Keychain::shared().setSecret(QStringLiteral("123456"), QStringLiteral("passWord"));
}

void BM_AutomaticSignIn(benchmark::State& state)
{
    LocalServer server;
    if (server.url().isEmpty()) {
        state.SkipWithError("the local server did not start");
        return;
    }
    QTemporaryDir kept;
    keepCredentials(kept.path());
    const int starts = BenchRun::size(11, 1);
    std::vector<double> times, cpu;
    for (auto _ : state) {
        times.clear();
        cpu.clear();
        for (int i = BenchRun::smoke() ? 1 : 0; i <= starts; ++i) {
            QTemporaryDir home;
            for (const QString& name : QDir(kept.path()).entryList(QDir::Files))
                QFile::copy(kept.filePath(name), home.filePath(name));
            QProcessEnvironment env = baseEnvironment();
            env.insert(QStringLiteral("ZARVO_HOME"), home.path());
            env.insert(QStringLiteral("ZARVO_KEYCHAIN"), QStringLiteral("file"));
            env.insert(QStringLiteral("ZARVO_FIRST_FRAME"), QStringLiteral("home"));
            for (const char* name : {"ZARVO_OPENAPI_URL", "ZARVO_UPLOAD_URL", "ZARVO_AVATAR_URL", "ZARVO_FILE_URL"})
                env.insert(QString::fromLatin1(name), server.url());
            const Start s = timeToFirstFrame(appPath(), env);
            if (s.ms < 0) {
                state.SkipWithError("the app painted no home");
                return;
            }
            if (i > 0) {
                times.push_back(s.ms);
                cpu.push_back(s.cpuMs);
            }
        }
        state.SetIterationTime(median(times) / 1000);
    }
    state.counters["home_ms"] = median(times);
    state.counters["home_cpu_ms"] = median(cpu);
    state.counters["starts"] = double(times.size());
}

} // namespace

int main(int argc, char** argv)
{
    BenchRun::init(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zarvo"));
    // One iteration holds all the starts (12 of each program in a full run, one in a smoke run).
    BenchRun::add("BM_ColdStart", BM_ColdStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    BenchRun::add("BM_AutomaticSignIn", BM_AutomaticSignIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    BenchRun::goal("cold start / minimal window (medians)",
                   [](const BenchRun::Results& r) { return BenchRun::counter(r, "BM_ColdStart", "ratio"); }, 2.0, 1.3);
    BenchRun::goal("automatic sign-in to painted home, ms (median)",
                   [](const BenchRun::Results& r) { return BenchRun::counter(r, "BM_AutomaticSignIn", "home_ms"); }, 300);
    return BenchRun::run(argc, argv);
}
