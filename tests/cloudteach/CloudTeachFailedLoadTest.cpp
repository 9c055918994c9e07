// Every list and page of the teacher's cloud-teaching screens whose first load the school does
// not give: the page says why with 点击重新加载 where the content would be, each way of trying
// again shows the content as a first load does and takes the page away, and a list the school
// answers as empty keeps its own empty look.
#include "Button.h"
#include "CloudTeachScreens.h"
#include "CollectionView.h"
#include "FailedLoadCases.h"
#include "Label.h"
#include "TableView.h"
#include "ZVAccessoryDetailViewController.h"
#include "ZVAccessoryTwoCollectionViewCell.h"
#include "ZVAccessoryViewController.h"
#include "ZVCloudTeachViewController.h"
#include "ZVHUD.h"
#include "ZVResourceHomeViewController.h"
#include "ZVSelectClassViewController.h"
#include "ZVSelectCourseViewController.h"
#include "ZVSelectTextbookViewController.h"
#include "ZVSetClassViewController.h"
#include "ZVSiftCourseAndTextbookViewController.h"
#include "ZVTeachManageViewController.h"

#include <gtest/gtest.h>
#include <ostream>

namespace CloudTeachFailedLoadTest {

using zvtest::Retry;

// Declared ahead because the Screen alias and the base class of FailedLoad both name FailedLoad
// before its definition.
class FailedLoad;
using Screen = zvtest::FailedLoadCase<FailedLoad>;

// One test object per entry of kScreens. The table's expect helpers run the entry's own steps:
// opening the screen, checking that it has loaded, and checking its empty look.
class FailedLoad : public zvtest::FailedLoadTable<cloudteachtest::CloudTeachTest, FailedLoad> {
public:
    // A screen pushed over a plain root, as the screens that lead to it push it.
    void push(ui::ViewController* vc)
    {
        // screen is set first, so shown<T>() can find the pushed screen as soon as it appears.
        screen = vc;
        // A plain screen goes in as the root, so the one under test is pushed on a navigation
        // stack as it is in the app.
        openScreen(new ui::ViewController());
        // Pushed without animation, so one settle() is enough for the screen to be in place.
        nav->pushViewController(vc, false);
        h->settle();
    }
    void openAsRoot(ui::ViewController* vc)
    {
        screen = vc;
        openScreen(vc);
    }
    // The lesson picker of an add-panel button, loaded, and its accessory picker slid in for the
    // first lesson of the second unit.
    void openAccessories(unsigned button)
    {
        // Kept in lessons so the tests can still reach the picker after the detail picker slides
        // in and screen points at that instead.
        lessons = new ZVAccessoryViewController();
        lessons->setAccessoryType(button);
        push(lessons);
        // Waits until the units have loaded and no reply is still pending before scrolling, so the
        // row to tap exists.
        waitFor([&] { return !lessons->unitArray().isEmpty() && pendingReplies().isEmpty(); });
        // Index {0, 1} is row 0 of section 1. Scrolling it to the top puts its cell on screen,
        // where cellForRowAtIndexPath can find it and the tap lands.
        lessons->mainTableView()->scrollToRowAtIndexPath({0, 1}, ui::TableViewScrollPosition::Top, false);
        h->settle();
        h->tap(lessons->mainTableView()->cellForRowAtIndexPath({0, 1}));
        // From here on, screen and shown<T>() refer to the detail picker the tap brought in.
        screen = lessons->accessoryDetailVC();
        // Advances a tenth of a second past the slide, so the detail picker is in place before its
        // load is checked.
        h->advance(ZVAccessoryViewController::kSlideDuration + 0.1);
    }
    // Null when the screen has been deleted, since QPointer clears itself, or when it is not of
    // type T.
    template <class T> T* shown() const { return qobject_cast<T*>(screen.data()); }
    // True once at least one cell of the table is on screen; rows that exist but are scrolled away
    // do not count.
    static bool rowsInView(const ui::TableView* table) { return !table->visibleCells().isEmpty(); }

    std::unique_ptr<zvtest::ScreenHarness>& harness() { return h; }
    QPointer<ui::ViewController> screen;
    ZVAccessoryViewController* lessons = nullptr;

protected:
    // Every case needs a signed-in teacher before its screen is opened.
    void SetUp() override
    {
        CloudTeachTest::SetUp();
        signInTeacher();
    }
};

// The three ways the school fails, each tried again one of the screen's ways in turn.
TEST_P(FailedLoad, AFailedFirstLoadSaysWhyAndEachWayOfTryingAgainShowsTheContent)
{
    expectEachFailureTriedAgain(QStringLiteral("cloudteach"));
}

TEST_P(FailedLoad, AListAnsweredEmptyKeepsItsOwnLook) { expectEmptyLook(); }

// Tried again, the list or page lays out as a first load does.
TEST_P(FailedLoad, WhatATryAgainShowsLaysOutAsAFirstLoad) { expectTriedAgainLaysOutAsAFirstLoad(); }

// The "state" "1" that every success answer here carries.
const QJsonObject kOk{{"state", "1"}};

// Copies kOk and adds one key: okWith("works", QJsonArray()) gives {"state": "1", "works": []}.
QJsonObject okWith(const char* key, const QJsonValue& value)
{
    QJsonObject o = kOk;
    o.insert(QLatin1String(key), value);
    return o;
}

// A textbook the school gives without a lesson.
const QJsonObject kBookWithoutLessons = okWith(
    "book", QJsonObject{{"bookId", "b3101"}, {"bookName", "语文三年级上册"}, {"subjectName", "语文"}, {"units", QJsonArray()}});

// Empty means no sections at all, while the book's name is still shown on screen.
bool isEmptyBook(FailedLoad& f, ui::TableView* table, const QString& shownName)
{
    return table->numberOfSections() == 0 && f.harness()->hasText(shownName);
}

// The two-pane picker of textbooks (of the demo's subject 1) or of classes to add.
Screen twoPanes(const char* name, const char* path, const char16_t* type)
{
    // The textbook picker and the class-adding picker share one screen type and differ only by
    // type; the UTF-16 literal becomes the type string below.
    return {
        name,
        path,
        u"网络异常",
        nullptr,
        {Retry::Tap},
        {},
        [type](FailedLoad& f) {
            auto* vc = new ZVSelectTextbookViewController();
            vc->setTypeStr(QString::fromUtf16(type));
            vc->setCourseId(QStringLiteral("1"));
            vc->setIsFirstInto(true);
            f.push(vc);
        },
        [](FailedLoad& f) {
            auto* vc = f.shown<ZVSelectTextbookViewController>();
            f.harness()->settle();
            // settle() runs first, and the case counts as loaded only when both panes have rows on
            // screen.
            return FailedLoad::rowsInView(vc->leftTableView()) && FailedLoad::rowsInView(vc->rightTableView());
        },
        okWith("grades", QJsonArray()),
        [](FailedLoad& f) { return f.shown<ZVSelectTextbookViewController>()->leftTableView()->numberOfRowsInSection(0) == 0; },
        {}};
}

// Each case lists, in the order the entries show, its name, the request path that fails, the text
// the page shows, its ways of trying again, how it opens, when it counts as loaded, the empty
// answer and what that answer must look like.
const Screen kScreens[] = {
    {"home",
     "cloudteach/GetMyTasks",
     u"网络异常",
     nullptr,
     {Retry::Tap, Retry::PullDown},
     {},
     [](FailedLoad& f) { f.openAsRoot(new ZVCloudTeachViewController()); },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVCloudTeachViewController>();
         // Loaded needs both the lists held by the screen and rows on screen.
         return !vc->lists().isEmpty() && FailedLoad::rowsInView(vc->tableView());
     },
     okWith("taskItems", QJsonArray()),
     [](FailedLoad& f) { return f.harness()->hasText(QStringLiteral("暂无云教学内容")); }},

    {"lessons",
     "cloudteach/GetYunLesson",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) {
         auto* vc = new ZVAccessoryViewController();
         // Type 0, the same add-panel button the preview case opens through openAccessories(0).
         vc->setAccessoryType(0);
         f.push(vc);
     },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVAccessoryViewController>();
         // The subject name must be both shown and filled in, not just present, alongside rows on
         // screen.
         return vc->subjectNameLabel()->isVisibleOnScreen() && !vc->subjectNameLabel()->text().isEmpty()
             && FailedLoad::rowsInView(vc->mainTableView());
     },
     kBookWithoutLessons,
     [](FailedLoad& f) {
         // The textbook from kBookWithoutLessons: no lessons, so no sections, yet its name is
         // shown.
         return isEmptyBook(f, f.shown<ZVAccessoryViewController>()->mainTableView(), QStringLiteral("语文三年级上册"));
     }},

    {"preview_works",
     "cloudteach/getWork",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.openAccessories(0); },
     [](FailedLoad& f) { return FailedLoad::rowsInView(f.shown<ZVAccessoryDetailViewController>()->mainTableView()); },
     okWith("works", QJsonArray()),
     [](FailedLoad& f) { return f.harness()->hasText(QStringLiteral("暂无预习题目，请去网页端新建")); }},

    {"classroom_works",
     "cloudteach/getWork",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.openAccessories(3); },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVAccessoryDetailViewController>();
         // The classroom questions sit in a collection view, so loaded needs data and visible
         // collection cells rather than table rows.
         return !vc->arrayForRequestData().isEmpty() && !vc->mainCollectionView()->visibleCells().isEmpty();
     },
     okWith("works", QJsonArray()),
     [](FailedLoad& f) { return f.harness()->hasText(QStringLiteral("暂无同步课堂题目")); }},

    {"homework_resources",
     "cloudteach/GetResources",
     u"网络异常",
     nullptr,
     {Retry::Tap, Retry::TabAgain},
     {},
     [](FailedLoad& f) { f.openAccessories(4); },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVAccessoryDetailViewController>();
         return !vc->arrayForRequestData().isEmpty() && !vc->mainCollectionView()->visibleCells().isEmpty();
     },
     okWith("resources", QJsonArray()),
     [](FailedLoad& f) { return f.harness()->hasText(QStringLiteral("暂无资源")); },
     // 云端资源 chosen again.
     [](FailedLoad& f) { f.harness()->tap(f.shown<ZVAccessoryDetailViewController>()->cloudResourceButton()); }},

    {"resource_home",
     "cloudteach/GetYunLesson",
     u"网络错误！",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.push(new ZVResourceHomeViewController()); },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVResourceHomeViewController>();
         return vc->nameLabel()->isVisibleOnScreen() && !vc->bookId().isEmpty() && FailedLoad::rowsInView(vc->tableView());
     },
     kBookWithoutLessons,
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVResourceHomeViewController>();
         // The empty look keeps the book's id b3101 and its name shown, with no sections.
         return vc->tableView()->numberOfSections() == 0 && vc->nameLabel()->isVisibleOnScreen() && vc->bookId() == u"b3101";
     }},

    {"class_picker",
     "member/GetClasses",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.push(new ZVSelectClassViewController()); },
     [](FailedLoad& f) { return FailedLoad::rowsInView(f.shown<ZVSelectClassViewController>()->mainTableView()); },
     okWith("grades", QJsonArray()),
     [](FailedLoad& f) {
         // No grade: every grade there is counts as chosen.
         auto* vc = f.shown<ZVSelectClassViewController>();
         return vc->mainTableView()->numberOfSections() == 0 && vc->allClassButton()->isSelected();
     }},

    {"subjects",
     "member/GetCourses",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.push(new ZVSelectCourseViewController()); },
     [](FailedLoad& f) { return FailedLoad::rowsInView(f.shown<ZVSelectCourseViewController>()->mainTableView()); },
     okWith("subjects", QJsonArray()),
     [](FailedLoad& f) { return f.shown<ZVSelectCourseViewController>()->mainTableView()->numberOfRowsInSection(0) == 0; }},

    twoPanes("textbooks", "member/GetMaterialByGradeAndCourse", u"选择教材"),
    twoPanes("classes_to_add", "member/GetClasses", u"选择班级"),

    {"teaching_classes",
     "member/GetClasses",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.push(new ZVSetClassViewController()); },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVSetClassViewController>();
         // Once loaded, the default view is hidden and the classes fill the table.
         return vc->defaultView()->isHidden() && FailedLoad::rowsInView(vc->mainTableView());
     },
     okWith("grades", QJsonArray()),
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVSetClassViewController>();
         // The empty look has no class and leaves the add button on screen.
         return vc->classArray().isEmpty() && vc->addButton()->isVisibleOnScreen();
     }},

    {"subjects_and_textbooks",
     "member/GetMaterialsByUserid",
     u"网络异常",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.push(new ZVSiftCourseAndTextbookViewController()); },
     [](FailedLoad& f) { return FailedLoad::rowsInView(f.shown<ZVSiftCourseAndTextbookViewController>()->mainTableView()); },
     okWith("books", QJsonArray()),
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVSiftCourseAndTextbookViewController>();
         // No row, with the add button left on screen.
         return vc->mainTableView()->numberOfRowsInSection(0) == 0 && vc->addButton()->isVisibleOnScreen();
     }},

    {"teaching_management",
     "member/findTeacherClassAndSubject",
     u"网络故障",
     nullptr,
     {Retry::Tap},
     {},
     [](FailedLoad& f) { f.push(new ZVTeachManageViewController()); },
     [](FailedLoad& f) {
         auto* vc = f.shown<ZVTeachManageViewController>();
         // Exactly two visible cells, together with classes held by the screen, mark this page as
         // loaded.
         return vc->tabelView()->visibleCells().size() == 2 && !vc->classes().isEmpty();
     },
     QJsonObject{{"state", "1"}, {"classes", QJsonArray()}, {"subjects", QJsonArray()}},
     [](FailedLoad& f) { return f.harness()->findViewsWithText(QStringLiteral("未绑定")).size() == 2; }},
};

// Each case's name becomes the last part of its test names, so every case gets its own three
// tests; the names must be unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(TeachLists, FailedLoad, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

} // namespace CloudTeachFailedLoadTest
