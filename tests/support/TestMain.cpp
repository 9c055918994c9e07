// Every test process: offscreen, Shanghai time, the app's names and images, a fresh data folder
// per test, virtual clock. The real-window tests (ZARVO_TEST_XVFB set) get an X server of their own.
#include "TestSupport.h"

#include "Scheduler.h"
#include "WebSchemes.h"
#include "ZVImageAssets.h"
#include "ZVModules.h"

#include <QApplication>
#include <QLocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class FreshStatePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { zvtest::resetAppState(); }
};

pid_t g_xserver = 0;

void stopXServer()
{
    if (g_xserver > 0) {
        kill(g_xserver, SIGTERM);
        waitpid(g_xserver, nullptr, 0);
        g_xserver = 0;
    }
}

// Starts Xvfb on a display it picks itself (-displayfd), so that tests run at once never share
// one, and points DISPLAY at it. Each test process has its own server, ended with the process.
bool startXServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x800x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    g_xserver = pid;
    std::atexit(stopXServer);
    std::string display;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(fds[0]);
    if (display.empty())
        return false;
    qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

bool listingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("ZARVO_TEST_XVFB") && !listingOnly(argc, argv) && !startXServer()) {
        fprintf(stderr, "Xvfb could not be started: the real-window tests need it (scripts/setup installs it)\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Asia/Shanghai");
    qputenv("ZARVO_KEYCHAIN", "file");  // the same secrets store on every machine
    tzset();
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    ::testing::InitGoogleTest(&argc, argv);
    platform::registerWebSchemes();  // before the application object, or pages cannot reach the app
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarvo"));
    QApplication::setOrganizationName(QStringLiteral("Zarvo"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    ZVImageAssets::install();   // the app's images, as the program has them
    ZVModules::install();       // and its media, speech and web libraries
    platform::Scheduler::shared().setVirtual(true);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
    return RUN_ALL_TESTS();
}
