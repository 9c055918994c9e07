// A program that ends while the document page starts the converter ends whole: nothing of the
// converter's thread runs once main has returned, when the program's static objects go.
#include "DocumentPageTest.h"
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "TestDocuments.h"
#include "ZVCloudWorkWebViewController.h"
#include "ZVScreenRegistry.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Set in the processes of this program that the test below starts: each only opens the page and
// ends.
constexpr char kEndAtOnce[] = "ZARVO_TEST_END_AT_ONCE";

class CloudWorkDocumentEnd : public DocumentPageTest { };

// The page opened and the program ended at once, while the converter's thread walks the office
// suite's install and starts the converter: every run ends as the program does, with nothing
// heard of its heap (a use after free of what the thread held aborted one run in some fifty).
// Each run is a process of this program running this test alone, which then takes the part
// below that opens the page.
TEST_F(CloudWorkDocumentEnd, TheProgramEndsWholeWhenItEndsAsThePageStartsTheConverter)
{
    if (qEnvironmentVariableIsSet(kEndAtOnce)) {
        serve(QStringLiteral("files/docs/lesson.pptx"), zvtest::presentation({QStringLiteral("第一课")}));
        ui::ViewController* page = ZVScreenRegistry::create(QStringLiteral("ZVCloudWorkWebViewController"));
        page->setProperty("urlStr", fileURL(QStringLiteral("files/docs/lesson.pptx")));
        page->setProperty("fileName", QStringLiteral("第一课.pptx"));
        h->openInNavigation(new ui::ViewController())->pushViewController(page, false);
        h->settle();
        return;
    }
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(self->test_suite_name()), QLatin1String(self->name()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kEndAtOnce), QStringLiteral("1"));
    environment.remove(QStringLiteral("ZARVO_OFFICE_CONVERTER"));
    constexpr int kRounds = 3;
    constexpr int kAtOnce = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < kAtOnce; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessEnvironment(environment);
            runs.back()->start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {filter});
        }
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            const QString output = QString::fromUtf8(run->readAllStandardOutput());
            const QString log = QString::fromUtf8(run->readAllStandardError());
            SCOPED_TRACE(log.toStdString());
            EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run->exitCode(), 0);
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
            for (const char* heard : {"AddressSanitizer", "runtime error", "malloc(", "free(", "corrupted", "tcache"})
                EXPECT_FALSE(log.contains(QLatin1String(heard))) << heard;
        }
    }
}

} // namespace
