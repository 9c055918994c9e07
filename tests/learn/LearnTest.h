#pragma once
// The learning-app screens on a real navigation stack over the in-process local server, with
// the local word store open, and fakes for the screens they open by class name.
#include "Dispatch.h"
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "ShellSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVChildrenInfoInput.h"
#include "ZVCoreData.h"
#include "ZVEnglishWordDisplayInput.h"
#include "ZVLearnScreens.h"
#include "ZVNavigationController.h"
#include "ZVScreenRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace learntest {

// Stands in for an app screen still to come: it keeps the child it is handed.
class FakeAppScreen : public ui::ViewController, public ZVChildrenInfoInput {
public:
    explicit FakeAppScreen(QString className) : className(std::move(className)) {}
    void setChildrenInfo(std::shared_ptr<ZVChildrenInfo> child) override
    {
        childBeforeLoad = !isViewLoaded();
        childrenInfo = std::move(child);
    }
    QString className;
    std::shared_ptr<ZVChildrenInfo> childrenInfo;
    bool childBeforeLoad = false;
};

// Stands in for the word practice: it keeps the words and the position it is handed.
class FakePractice : public ui::ViewController, public ZVEnglishWordDisplayInput {
public:
    void setDataSource(const QList<std::shared_ptr<ZVEnglishLearnWord>>& words) override { dataSource = words; }
    void setIndex(qint64 i) override { index = i; }
    QList<std::shared_ptr<ZVEnglishLearnWord>> dataSource;
    qint64 index = -1;
};

class LearnScreenTest : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        ASSERT_TRUE(ZVCoreData::instance().setupEnvModel(QStringLiteral("Zarvo"), QStringLiteral("Zarvo.xcdatamodeld")));
        registerLearnScreens();
    }
    void TearDown() override
    {
        for (const QString& name : m_fakes)
            ZVScreenRegistry::unregisterScreen(name);
        h.settle();
        platform::dispatch::waitForGlobal();
        zvtest::processEvents();
        ZVCoreData::instance().close();
        zvtest::ServerTest::TearDown();
    }

    // Screens of that class open as fakes from now on.
    void fakeScreen(const QString& className)
    {
        m_fakes << className;
        ZVScreenRegistry::registerScreen(className, [className](const ZVScreenArgs&) -> ui::ViewController* {
            return className == QLatin1String(ZVEnglishWordDisplayInput::kClassName) ? static_cast<ui::ViewController*>(new FakePractice())
                                                                                     : new FakeAppScreen(className);
        });
    }

    // The screen on a stack of its own, over a plain root, as its opener pushes it.
    template <class Screen>
    Screen* push(Screen* screen)
    {
        nav = new ZVNavigationController(new ui::ViewController());
        h.open(nav);
        nav->pushViewController(screen, true);
        h.advance(0.5);
        return screen;
    }
    template <class Screen>
    Screen* top() const
    {
        return dynamic_cast<Screen*>(nav->topViewController());
    }
    // Taps the row as the finger does and lets a push finish.
    void tapRow(ui::TableView* table, const ui::IndexPath& path)
    {
        ui::TableViewCell* cell = table->cellForRowAtIndexPath(path);
        ASSERT_NE(cell, nullptr) << path.section << "-" << path.row;
        ASSERT_TRUE(h.tap(cell));
        h.advance(0.5);
    }
    QString audioURL(const QString& name) { return server().baseURL() + QStringLiteral("/files/english/") + name + QStringLiteral(".mp3"); }

    zvtest::ScreenHarness h{{320, 568}};
    ui::NavigationController* nav = nullptr;

private:
    QStringList m_fakes;
};

// The demo student 20001 of school 5001 (or another id) as the hub hands a child to an app.
inline std::shared_ptr<ZVChildrenInfo> demoChild(const QString& id = QStringLiteral("20001"))
{
    auto child = std::make_shared<ZVChildrenInfo>();
    child->studentId = id;
    child->studentName = QStringLiteral("李小明");
    child->schoolId = QStringLiteral("5001");
    return child;
}

// A request refused with a message, refused without one (another state than "1"), or left
// without an answer, and the toast each one shows.
struct FailedAnswer {
    const char* name;
    std::function<void(dev::DevServer&)> arrange;
    QString toast;
};
inline QList<FailedAnswer> failedAnswers(const QString& path, const QString& message, const QString& fallback, dev::Fault lost = dev::Fault::Http500)
{
    return {{"refused", [=](dev::DevServer& s) { s.queueAnswer(path, {{"state", "0"}, {"message", message}}); }, message},
            {"refused silently", [=](dev::DevServer& s) { s.queueAnswer(path, {{"state", "2"}, {"message", ""}}); }, fallback},
            {"lost", [=](dev::DevServer& s) { s.queueFault(path, lost); }, QStringLiteral("网络异常")}};
}

// The rows of a one-row-per-section table, or of the sections of one, as their cells' text.
template <class Text>
QStringList rowTexts(ui::TableView* table, Text text)
{
    QStringList out;
    for (int s = 0; s < table->numberOfSections(); ++s)
        for (int r = 0; r < table->numberOfRowsInSection(s); ++r)
            if (ui::TableViewCell* cell = table->cellForRowAtIndexPath({r, s}))
                out << text(cell);
    return out;
}

} // namespace learntest
