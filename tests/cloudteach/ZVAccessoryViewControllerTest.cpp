// The lesson picker against the local server: task type and title by add-panel button, the
// textbook rule of button 3, the lesson list, spoken English's direct road to the composer,
// the accessory picker sliding in and out, and switching the textbook.
#include "CloudTeachScreens.h"
#include "Button.h"
#include "Label.h"
#include "ZVAccessoryDetailViewController.h"
#include "ZVAccessoryViewController.h"
#include "ZVCloudTeachStandIn.h"
#include "ZVSendAccessoryViewController.h"
#include "ZVSiftCourseAndTextbookViewController.h"
#include "ZVSetTextbookModel.h"

#include <gtest/gtest.h>

namespace ZVAccessoryViewControllerTest {

using cloudteachtest::CloudTeachTest;

// The lesson list request that every open() waits on.
const QString kLessons = QStringLiteral("cloudteach/GetYunLesson");

class Lessons : public CloudTeachTest {
protected:
    void open(unsigned accessoryType)
    {
        // Counted first; the wait needs a fresh answer to this screen's request and the loading
        // text gone, so taps land on a finished list.
        const int before = server().requestCount(kLessons);
        vc = new ZVAccessoryViewController();
        vc->setAccessoryType(accessoryType);
        openScreen(new ui::ViewController());
        nav->pushViewController(vc, false);
        h->settle();
        waitFor([&] { return answeredSince(kLessons, before) && !h->hudTexts().contains(QStringLiteral("加载中...")); });
    }
    void tapLesson(int section, int row)
    {
        // Scrolled first so the row has a cell to tap.
        vc->mainTableView()->scrollToRowAtIndexPath({row, section}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        h->tap(vc->mainTableView()->cellForRowAtIndexPath({row, section}));
    }
    ZVAccessoryViewController* vc = nullptr;
};

TEST_F(Lessons, EachButtonGivesItsTaskTypeTitleAndRequest)
{
    struct Case {
        unsigned accessoryType;
        const char* taskType;
        const char16_t* title;
    };
    // The demo teacher's main textbook is a third-grade one that counts as synchronous classroom.
    const Case cases[] = {{0, "1", u"预习"}, {1, "5", u"课件"}, {2, "6", u"板书"}, {3, "3", u"同步课堂"}, {4, "4", u"电子作业"}, {5, "7", u"口语作业"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessoryType);
        // Cleared per case so lastRequest is this case's request.
        server().clearRequests();
        open(c.accessoryType);
        EXPECT_EQ(vc->taskType(), QLatin1String(c.taskType));
        EXPECT_EQ(vc->title(), QString::fromUtf16(c.title));
        const QJsonObject keys = server().lastRequest(kLessons).keys;
        // The first request sends an empty book id; the textbook id comes back from the answer.
        EXPECT_EQ(keys.value("bookId").toString(), QStringLiteral(""));
        // Button 3 asks with type "2" even though its task type ends as "3".
        EXPECT_EQ(keys.value("type").toString(), c.accessoryType == 3 ? QStringLiteral("2") : QLatin1String(c.taskType));
        EXPECT_EQ(vc->textbookId(), QStringLiteral("b3101"));
        h.reset();
    }
    // Accessory type 6 has no task type.
    EXPECT_EQ(ZVAccessoryViewController::taskTypeForAccessoryType(6), QStringLiteral(""));
}

TEST_F(Lessons, TheTextbookRuleOfButtonThree)
{
    struct Case {
        const char* isSyncClass;
        const char16_t* grade;
        const char* before;
        const char* after;
    };
    // In these rows, a non-empty flag other than "0" gives "3" and "0" gives "2"; an empty flag
    // goes by grade: 八年级 gives "3", 三年级 gives "2", and 高一 keeps the type it was given.
    const Case cases[] = {
        {"1", u"八年级", "2", "3"}, {"0", u"三年级", "3", "2"}, {"YES", u"八年级", "2", "3"}, {" ", u"三年级", "2", "3"},
        {"", u"八年级", "3", "2"},   {"", u"高一", "2", "2"},     {"", u"高一", "3", "3"},     {"007", u"高一", "2", "3"},
    };
    for (const Case& c : cases) {
        ZVBookModel book;
        book.isSyncClass = QLatin1String(c.isSyncClass);
        book.gradeName = QString::fromUtf16(c.grade);
        EXPECT_EQ(ZVAccessoryViewController::syncTaskType(book, QLatin1String(c.before)), QLatin1String(c.after))
            << c.isSyncClass << " " << book.gradeName.toStdString();
    }
}

TEST_F(Lessons, TheListShowsUnitsAndTheHeaderTheTextbook)
{
    open(0);
    // The default demo answer gives three units, four lessons in the first.
    ASSERT_EQ(vc->unitArray().size(), 3);
    EXPECT_EQ(vc->mainTableView()->numberOfSections(), 3);
    EXPECT_EQ(vc->mainTableView()->numberOfRowsInSection(0), 4);
    // The section header keeps its three leading spaces.
    EXPECT_TRUE(h->hasText(QStringLiteral("   第一单元")));
    EXPECT_TRUE(h->hasText(QStringLiteral("1 大青树下的小学")));
    EXPECT_EQ(vc->subjectNameLabel()->text(), QStringLiteral("语文"));
    EXPECT_LE(vc->subjectNameLabel()->frame().width(), 100);
    EXPECT_EQ(vc->gradeNameLael()->text(), QStringLiteral("三年级上册"));
    EXPECT_EQ(vc->textbookNameLabel()->text(), QStringLiteral("人教版语文三年级上册"));
    h->advance(0.5);
    h->screenshot(QStringLiteral("cloudteach_lessons"));

    // A refusal keeps what was shown.
    server().queueAnswer(kLessons, {{"state", "0"}, {"message", QStringLiteral("请先设置教材")}});
    vc->viewWillAppear(false);
    h->tap(vc->switchButton());
    h->advance(1);
    auto* picker = qobject_cast<ZVSiftCourseAndTextbookViewController*>(nav->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isInitCourseAndTextbook());
    EXPECT_EQ(picker->oldTextbookId(), QStringLiteral("b3101"));
    auto chosen = std::make_shared<ZVSetTextbookModel>();
    chosen->bookId = QStringLiteral("b3201");
    // The picker reports its choice and goes back.
    const auto block = picker->siftTextbookBlock();
    // The picker's block is called directly, as if a textbook had been chosen, and the pop that
    // follows brings the list back.
    block(chosen);
    nav->popViewControllerAnimated(false);
    waitFor([&] { return h->hudText() == QStringLiteral("请先设置教材"); });
    EXPECT_EQ(server().lastRequest(kLessons).keys.value("bookId").toString(), QStringLiteral("b3201"));
    // The refusal leaves the three units already shown.
    EXPECT_EQ(vc->unitArray().size(), 3);

    // The next choice is answered: the maths book of the demo teacher.
    h->advance(2);
    block(chosen);
    waitFor([&] { return vc->subjectNameLabel()->text() == u"数学"; });
    EXPECT_EQ(vc->textbookNameLabel()->text(), QStringLiteral("人教版数学三年级上册"));
    EXPECT_EQ(vc->subjectNameLabel()->text(), QStringLiteral("数学"));
}

TEST_F(Lessons, SpokenEnglishOpensTheComposerWithOnlyTheTypeAndLesson)
{
    // Accessory type 5 is spoken English, task type "7".
    open(5);
    tapLesson(0, 1);
    h->advance(1);
    auto* composer = qobject_cast<ZVSendAccessoryViewController*>(nav->topViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->handOff().taskType, QStringLiteral("7"));
    EXPECT_EQ(composer->handOff().unitIdStr, QStringLiteral("70002"));
    EXPECT_TRUE(composer->handOff().requestResourceArray.isEmpty());
    // No save block is handed over and no accessory picker is created.
    EXPECT_FALSE(composer->handOff().sendAccessoryBlock);
    EXPECT_EQ(vc->accessoryDetailVC(), nullptr);
}

TEST_F(Lessons, ALessonSlidesThePickerInAndASecondTapIsIgnored)
{
    open(1);
    tapLesson(1, 0);
    ZVAccessoryDetailViewController* detail = vc->accessoryDetailVC();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(vc->isSelected());
    EXPECT_EQ(detail->lessonId(), QStringLiteral("70005"));
    EXPECT_EQ(detail->taskType(), QStringLiteral("5"));
    EXPECT_EQ(detail->bookId(), QStringLiteral("b3101"));
    EXPECT_EQ(detail->courseNameStr(), QStringLiteral("语文"));
    EXPECT_EQ(detail->gradeNumStr(), QStringLiteral("3"));
    EXPECT_EQ(detail->delegate(), vc);
    // The picker's view is laid over the navigation controller's whole view, not pushed onto the
    // stack.
    EXPECT_EQ(detail->view()->superview(), nav->view());
    EXPECT_EQ(detail->view()->frame().x(), 0);
    EXPECT_GT(detail->view()->presentationFrame().x(), 0);  // still sliding
    vc->mainTableView()->setUserInteractionEnabled(true);   // as if the tap got through anyway
    // Ignored: the picker already shown stays.
    tapLesson(1, 1);
    EXPECT_EQ(vc->accessoryDetailVC(), detail);
    h->advance(1);
    waitForAnswer();
    h->screenshot(QStringLiteral("cloudteach_accessory_list"));

    // Still marked selected while it slides out; after about 1.1 seconds the view is removed, the
    // selection is cleared and table taps are enabled again.
    detail->dismissSelf();
    h->advance(0.5);
    EXPECT_TRUE(vc->isSelected());
    h->advance(0.6);
    EXPECT_EQ(detail->view()->superview(), nullptr);
    EXPECT_FALSE(vc->isSelected());
    EXPECT_TRUE(vc->mainTableView()->isUserInteractionEnabled());
}

} // namespace ZVAccessoryViewControllerTest
