#pragma once
// What a table of screens whose first load fails goes through: the ways the school fails, the
// ways the user tries again from the page that says why, and what the window shows before and
// after another try.
#include "DevServer.h"
#include "ReloadPages.h"
#include "TestSupport.h"
#include "ZVHUD.h"

#include <QJsonObject>
#include <QList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace zvtest {

// One way the school fails a first load, and what the screen then says.
struct LoadFailure {
    dev::Fault fault;
    QString says;
};

// The words of a refusal queued with loadFailures().
inline QString refusalMessage() { return QStringLiteral("服务器繁忙"); }

// An HTTP error and a dropped answer, which the screen tells as `noAnswer`, and a refusal, told
// as `refused` (the school's own words unless the screen has words of its own).
inline QList<LoadFailure> loadFailures(const QString& noAnswer, const QString& refused = refusalMessage())
{
    return {{dev::Fault::Http500, noAnswer}, {dev::Fault::Refusal, refused}, {dev::Fault::Drop, noAnswer}};
}

// Once the toast has gone: the page says `says` with 点击重新加载, in place of the content.
inline void expectFailedPage(const ScreenHarness& h, const QString& says, bool contentShows)
{
    ASSERT_NE(shownReloadPage(h), nullptr) << "no page says why";
    EXPECT_EQ(shownReloadReason(h), says);
    EXPECT_TRUE(h.hasText(QStringLiteral("点击重新加载")));
    EXPECT_FALSE(contentShows) << "the content shows beside the page";
}

// A tap low on the shown page, far from its words, or a pull-down on it; `tabAgain` chooses the
// screen's tab again.
inline void tryAgainOnPage(ScreenHarness& h, Retry retry, const std::function<void()>& tabAgain = {})
{
    ZVReloadPageView* page = shownReloadPage(h);
    ASSERT_NE(page, nullptr);
    const ui::Rect r = page->frameInWindow();
    switch (retry) {
    case Retry::Tap:
        ASSERT_TRUE(h.tapAt({r.midX(), r.maxY() - 20}));
        break;
    case Retry::PullDown:
        pullDownOn(h, page);
        break;
    case Retry::TabAgain:
        ASSERT_TRUE(tabAgain);
        tabAgain();
        break;
    case Retry::OtherTabAndBack:
        FAIL() << "no table of these cases goes to another tab and back";
    }
}

// Another try answered: no page, no toast, the content.
inline void expectTriedAgain(const ScreenHarness& h, bool contentShows)
{
    EXPECT_EQ(shownReloadPage(h), nullptr);
    EXPECT_FALSE(h.hasText(QStringLiteral("点击重新加载")));
    EXPECT_TRUE(h.hudTexts().isEmpty()) << h.hudTexts().join(u' ').toStdString();
    EXPECT_TRUE(contentShows) << "nothing shows after another try";
}

// One list or page of a table: what comes before it, how it opens, what of it shows once
// loaded, and what an empty answer looks like; `Screen` is the table's fixture.
template <class Fixture> struct FailedLoadCase {
    const char* name;
    const char* path; // its first load
    const char16_t* noAnswer; // what it says when the school does not answer
    const char16_t* refusedSays; // what it says for a refusal; null: the school's own words
    QList<Retry> retries;
    std::function<void(Fixture&)> before;
    std::function<void(Fixture&)> open;
    std::function<bool(Fixture&)> showsContent;
    QJsonObject empty;
    std::function<bool(Fixture&)> showsEmptyLook;
    std::function<void(Fixture&)> tabAgain = {}; // for the tab chosen again
};

template <class Fixture> void PrintTo(const FailedLoadCase<Fixture>& c, std::ostream* os) { *os << c.name; }

// A table of lists and pages whose first load fails, on the server test `Base` (which holds the
// window `h`); `Fixture` derives from it and opens the screens.
template <class Base, class Fixture>
class FailedLoadTable : public Base, public ::testing::WithParamInterface<FailedLoadCase<Fixture>> {
public:
    using Case = FailedLoadCase<Fixture>;

protected:
    const Case& screenCase() const { return this->GetParam(); }
    // A fresh window with the screen opened once `answerNext` has told the school how to answer
    // its first load, back once that load is answered and its toast has gone.
    void openScreenUnderTest(const std::function<void()>& answerNext)
    {
        this->h = std::make_unique<ScreenHarness>(ui::Size{375, 667});
        if (screenCase().before) {
            ASSERT_NO_FATAL_FAILURE(screenCase().before(self()));
        }
        const QString path = QLatin1String(screenCase().path);
        const int before = this->server().requestCount(path);
        answerNext();
        screenCase().open(self());
        ASSERT_TRUE(waitUntil([&] { return this->answeredSince(path, before); }));
        this->h->advance(ZVHUD::maximumToastDuration + 1);
    }
    // Each way the school fails, on the screen opened afresh, tried again one of the screen's
    // ways in turn: the page says why, and the try shows the content and takes the page away.
    void expectEachFailureTriedAgain(const QString& folder)
    {
        const Case& c = screenCase();
        const QString path = QLatin1String(c.path);
        const QList<LoadFailure> failures
            = loadFailures(QString::fromUtf16(c.noAnswer), c.refusedSays ? QString::fromUtf16(c.refusedSays) : refusalMessage());
        for (int i = 0; i < failures.size(); ++i) {
            const Retry retry = c.retries[i % c.retries.size()];
            SCOPED_TRACE(testing::Message() << "failure " << i << ", retry " << int(retry));
            ASSERT_NO_FATAL_FAILURE(
                openScreenUnderTest([&] { this->server().queueFault(path, failures[i].fault, refusalMessage()); }));
            ASSERT_NO_FATAL_FAILURE(expectFailedPage(*this->h, failures[i].says, c.showsContent(self())));
            if (i == 0)
                this->h->screenshot(QStringLiteral("%1_failed_%2").arg(folder, QLatin1String(c.name)));

            const int before = this->server().requestCount(path);
            ASSERT_NO_FATAL_FAILURE(tryAgainOnPage(*this->h, retry, [&] { c.tabAgain(self()); }));
            ASSERT_TRUE(waitUntil([&] { return this->answeredSince(path, before); }));
            this->h->advance(1);
            EXPECT_EQ(this->server().requestCount(path), before + 1);
            expectTriedAgain(*this->h, c.showsContent(self()));
            this->h.reset();
        }
    }
    // What another try shows lays out exactly as a first load of the screen: every view of the
    // window in the same place, nothing laid for the failure left over (a bar, a header of
    // nothing). Tried again the screen's first way, after the school failed with an HTTP error.
    void expectTriedAgainLaysOutAsAFirstLoad()
    {
        const Case& c = screenCase();
        const QString path = QLatin1String(c.path);
        const auto layout = [&] {
            this->h->advance(ZVHUD::maximumToastDuration + 1);
            return shownFrameTree(this->h->window()).join(u'\n').toStdString();
        };
        ASSERT_NO_FATAL_FAILURE(openScreenUnderTest([] {}));
        ASSERT_TRUE(c.showsContent(self()));
        const std::string first = layout();
        this->h.reset();

        ASSERT_NO_FATAL_FAILURE(openScreenUnderTest([&] { this->server().queueFault(path, dev::Fault::Http500); }));
        ASSERT_NE(shownReloadPage(*this->h), nullptr);
        const int before = this->server().requestCount(path);
        ASSERT_NO_FATAL_FAILURE(tryAgainOnPage(*this->h, c.retries.first(), [&] { c.tabAgain(self()); }));
        ASSERT_TRUE(waitUntil([&] { return this->answeredSince(path, before); }));
        ASSERT_TRUE(c.showsContent(self()));
        EXPECT_EQ(layout(), first);
        this->h.reset();
    }
    // The school answers the first load with nothing: no page, the screen's own empty look.
    void expectEmptyLook()
    {
        ASSERT_NO_FATAL_FAILURE(
            openScreenUnderTest([&] { this->server().queueAnswer(QLatin1String(screenCase().path), screenCase().empty); }));
        EXPECT_EQ(shownReloadPage(*this->h), nullptr);
        EXPECT_FALSE(this->h->hasText(QStringLiteral("点击重新加载")));
        EXPECT_TRUE(screenCase().showsEmptyLook(self()));
    }

private:
    Fixture& self() { return static_cast<Fixture&>(*this); }
};

} // namespace zvtest
