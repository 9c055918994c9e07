// Every test process: offscreen, Shanghai time, the app's names and images, a fresh data folder
// per test, virtual clock.
#include "TestSupport.h"

#include "Scheduler.h"
#include "WebSchemes.h"
#include "ZVImageAssets.h"
#include "ZVModules.h"

#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {
class FreshStatePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { zvtest::resetAppState(); }
};
} // namespace

int main(int argc, char** argv)
{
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
