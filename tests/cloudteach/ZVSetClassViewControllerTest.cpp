// Class set-up, the class picker and teaching management against the local server: which
// classes can be removed, adding a class, ending the first-time set-up, and the two rows of
// teaching management.
#include "AlertController.h"
#include "Button.h"
#include "Label.h"
#include "TeachSetUpTest.h"
#include "ZVClassListTableViewCell.h"
#include "ZVMyInfoTopView.h"
#include "ZVMyInfoViewController.h"
#include "ZVSiftCourseAndTextbookTableViewCell.h"
#include "ZVSiftCourseAndTextbookViewController.h"
#include "ToolCallTest.h"
#include "ZVSelectTextbookViewController.h"
#include "ZVSetClassViewController.h"
#include "ZVTeachManageViewController.h"
#include "Window.h"
#include "UnreliableNetwork.h"
#include "ZVScreenRegistry.h"
#include "model/DevSchoolStore.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace ZVSetClassViewControllerTest {

const QString kClasses = QStringLiteral("member/GetClasses");
const QString kAddClass = QStringLiteral("member/teacherAddClass");
const QString kDeleteClass = QStringLiteral("member/deleteTeacherClass");
const QString kFinished = QStringLiteral("member/userInitFinished");
const QString kTeaches = QStringLiteral("member/findTeacherClassAndSubject");

// Fixture for the class screen and its picker, built on TeachSetUpTest, which supplies h, nav,
// roots, server() and the request counters such as count, lastKeys and answeredSince that key on
// the paths above.
class SetClassTest : public teachsetuptest::TeachSetUpTest {
protected:
    // The set-up flag is set before openAs, so the screen's first load already sees it. The call
    // returns only after waitForAnswer, so the class list has been answered by the time the test
    // reads classArray.
    ZVSetClassViewController* open(const QString& account, bool setUp)
    {
        auto* vc = new ZVSetClassViewController();
        vc->setIsInitClass(setUp);
        openAs(account, vc);
        waitForAnswer();
        return vc;
    }
    ZVClassListTableViewCell* row(ZVSetClassViewController* vc, int r)
    {
        // Looks up row r of section 0 and casts it to the class cell. The cell can be null when
        // the row has not been built, as classesText further down allows for, so callers use it
        // only once the list has loaded.
        return static_cast<ZVClassListTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({r, 0}));
    }
    // Adds the class at this row of the picker's first grade.
    void addClass(ZVSetClassViewController* vc, int classRow)
    {
        // The add control depends on the list state: it is the add button when the placeholder
        // view is hidden, otherwise the placeholder's last subview. Several tests below repeat
        // this choice when they open the picker themselves.
        h->tap(vc->defaultView()->isHidden() ? vc->addButton() : vc->defaultView()->subviews().last());
        h->settle();
        auto* picker = top<ZVSelectTextbookViewController>();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->title(), QStringLiteral("选择班级"));
        waitForAnswer();
        h->advance(0.1);
        // The picker asks for every class ("1"). The set-up screen's own list asks with "0", as
        // the first test checks, so this tells the two requests apart.
        EXPECT_EQ(lastKeys(kClasses).value("isGetAllClass").toString(), QStringLiteral("1"));
        // Picks classRow in the right table of the grade the picker shows first, then taps the
        // right bar item to submit. waitForAnswer then waits on the add request.
        tapRow(picker->rightTableView(), classRow);
        tapRight(picker);
        waitForAnswer();
    }
};

TEST_F(SetClassTest, OnlyClassesTheTeacherDoesNotManageCanGoAndNeverTheLastOne)
{
    ZVSetClassViewController* vc = open(QStringLiteral("teacher"), false);
    EXPECT_EQ(vc->title(), QStringLiteral("设置授课班级"));
    EXPECT_EQ(lastKeys(kClasses).value("isGetAllClass").toString(), QStringLiteral("0"));
    EXPECT_TRUE(vc->defaultView()->isHidden());
    EXPECT_EQ(vc->navigationItem()->rightBarButtonItem(), nullptr);
    ASSERT_EQ(vc->classArray().size(), 2);
    h->screenshot(QStringLiteral("cloudteach_set_class"));
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        // isManager "1" marks a class the teacher manages. Its delete button must be hidden, and
        // every other row's must be shown.
        const bool managed = vc->classArray()[r]->isManager == u"1";
        EXPECT_EQ(row(vc, r)->classNamelabel()->text(), vc->classArray()[r]->className);
        EXPECT_EQ(row(vc, r)->delateButton()->isHidden(), managed);
    }
    // With two rows, row 1 is removed when row 0 is managed, otherwise row 0. For example,
    // isManager "1","0" gives removable = 1, whose button the loop above has shown to be visible.
    const int removable = vc->classArray()[0]->isManager == u"1" ? 1 : 0;
    const QString removed = vc->classArray()[removable]->classId;

    // Cancelling the question sends nothing.
    h->tap(row(vc, removable)->delateButton());
    h->settle();
    ASSERT_NE(h->visibleAlert(), nullptr);
    EXPECT_EQ(h->visibleAlert()->title(), QStringLiteral("确定删除该班级吗？"));
    ASSERT_TRUE(h->tapAlertAction(QStringLiteral("取消")));
    h->settle();
    EXPECT_EQ(count(kDeleteClass), 0);

    h->tap(row(vc, removable)->delateButton());
    h->settle();
    ASSERT_TRUE(h->tapAlertAction(QStringLiteral("确定")));
    waitForAnswer();
    EXPECT_EQ(h->hudText(), QStringLiteral("删除班级成功"));
    EXPECT_EQ(lastKeys(kDeleteClass).value("classId").toString(), removed);
    // The reload after a delete is delayed. No new list request is sent by 0.4 s after the answer,
    // and the list reaches one class only after a further 0.1 s.
    const int lists = count(kClasses);
    h->advance(0.4);
    EXPECT_EQ(count(kClasses), lists);
    h->advance(0.1);
    waitFor([&] { return vc->classArray().size() == 1; });
    // The last class stays, whoever manages it.
    EXPECT_TRUE(row(vc, 0)->delateButton()->isHidden());
}

TEST_F(SetClassTest, AFailedListSaysWhyInPlaceOfTheInvitationAndThePickerStaysAfterARefusal)
{
    // Only the next list request meets this state "0" answer, and its message is empty, so the HUD
    // falls back to "加载失败". The reload at the end of the test gets the server's normal answer and
    // finds three classes.
    server().queueAnswer(kClasses, {{"state", "0"}, {"message", ""}});
    ZVSetClassViewController* vc = open(QStringLiteral("teacher"), false);
    EXPECT_EQ(h->hudText(), QStringLiteral("加载失败"));
    // "请添加您任课的班级" would say the teacher has none: the page says why there are none shown.
    EXPECT_TRUE(vc->defaultView()->isHidden());
    ASSERT_NE(vc->failedPage(), nullptr);
    EXPECT_TRUE(vc->failedPage()->isVisibleOnScreen());
    EXPECT_FALSE(vc->addButton()->isHidden());
    // Lets the failure HUD pass, so the next hudText read is the picker's own toast.
    h->advance(1);

    // The first grade's classes are the teacher's already: the server refuses and the picker
    // stays for another.
    addClass(vc, 1);
    auto* picker = top<ZVSelectTextbookViewController>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(h->hudText(), QStringLiteral("您已经是该班级的任课老师"));
    h->advance(1);
    EXPECT_EQ(top<ZVSelectTextbookViewController>(), picker);
    // After the refusal, row 1 is still marked, so the teacher can resubmit or choose again
    // without reopening the picker.
    ASSERT_EQ(picker->indexArrayForSelectedDataOfRightTableView().first().row, 1);
    // Another grade clears the mark, so "完成" waits for a class of it.
    tapRow(picker->leftTableView(), 1);
    EXPECT_TRUE(picker->indexArrayForSelectedDataOfRightTableView().isEmpty());
    // With nothing marked, tapping the right item sends no request: the add count stays at the
    // single refused one.
    tapRight(picker);
    h->advance(1);
    EXPECT_EQ(count(kAddClass), 1);
    // Tapping the same row twice leaves exactly one mark on it. The row is neither toggled off nor
    // listed twice.
    tapRow(picker->rightTableView(), 0);
    tapRow(picker->rightTableView(), 0);
    EXPECT_EQ(picker->indexArrayForSelectedDataOfRightTableView(), QList<ui::IndexPath>{ui::IndexPath(0, 0)});
    tapRight(picker);
    waitForAnswer();
    EXPECT_EQ(h->hudText(), QStringLiteral("新增班级成功"));
    // Whatever classId the picker holds after the selection is the one the request carries.
    EXPECT_EQ(lastKeys(kAddClass).value("classId").toString(), picker->classId());
    // The picker closes within 0.5 s of the success toast. The list reload lands in the following
    // half second.
    h->advance(0.5);
    EXPECT_EQ(top<ZVSetClassViewController>(), vc);
    EXPECT_TRUE(vc->defaultView()->isHidden());
    h->advance(0.5);
    waitFor([&] { return vc->classArray().size() == 3; });
}

TEST_F(SetClassTest, TheFirstTimeSetUpEndsWithTheHomeHalfASecondAfterItsToast)
{
    // newteacher starts with no classes. Passing true turns on the first-time set-up, which puts
    // "上一步" on the left and "完成" on the right.
    ZVSetClassViewController* vc = open(QStringLiteral("newteacher"), true);
    ASSERT_NE(vc->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_EQ(vc->navigationItem()->leftBarButtonItem()->title(), QStringLiteral("上一步"));
    ASSERT_NE(vc->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(vc->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("完成"));
    // A teacher without classes sees the empty list, not the placeholder.
    EXPECT_TRUE(vc->defaultView()->isHidden());
    EXPECT_TRUE(vc->classArray().isEmpty());

    addClass(vc, 0);
    EXPECT_EQ(h->hudText(), QStringLiteral("新增班级成功"));
    h->advance(1);
    waitFor([&] { return vc->classArray().size() == 1; });
    // With one class there is nothing to remove, so its delete button is hidden even though this
    // teacher manages none.
    EXPECT_TRUE(row(vc, 0)->delateButton()->isHidden());
    h->screenshot(QStringLiteral("cloudteach_set_class_first_time"));

    tapRight(vc);
    waitForAnswer();
    EXPECT_EQ(h->hudText(), QStringLiteral("教师初始化成功"));
    // The finish request carries only the token and userId, nothing about the classes chosen.
    EXPECT_EQ(lastKeys(kFinished).keys(), (QStringList{"token", "userId"}));
    // roots records the root switches the fixture sees. Nothing has switched 0.4 s after the
    // toast, and exactly one switch, to home, has happened at 0.5 s.
    h->advance(0.4);
    EXPECT_TRUE(roots.isEmpty());
    h->advance(0.1);
    EXPECT_EQ(roots, QList<int>{ZVRootTypeHome});
}

TEST_F(SetClassTest, FinishingRefusedKeepsTheScreen)
{
    ZVSetClassViewController* vc = open(QStringLiteral("newteacher"), true);
    // Queued after open() has had its list answer, so the finish request is the one that meets the
    // refusal. Its message is then shown word for word.
    server().queueAnswer(kFinished, {{"state", "0"}, {"message", QStringLiteral("请先添加班级")}});
    tapRight(vc);
    waitForAnswer();
    EXPECT_EQ(h->hudText(), QStringLiteral("请先添加班级"));
    h->advance(1);
    EXPECT_TRUE(roots.isEmpty());
    EXPECT_EQ(top<ZVSetClassViewController>(), vc);
}

TEST_F(SetClassTest, TeachingManagementJoinsNamesOrSaysUnbound)
{
    struct Case {
        const char* account;
        bool bound;
    };
    // teacher is expected to have subjects and classes, and newteacher neither. The loop asserts
    // both the data and the text for each.
    for (const Case& c : {Case{"teacher", true}, Case{"newteacher", false}}) {
        SCOPED_TRACE(c.account);
        // Builds the screen by class name through the registry. The qobject_cast checks that the
        // name maps to this type.
        ui::ViewController* screen = ZVScreenRegistry::create(QStringLiteral("ZVTeachManageViewController"));
        auto* vc = qobject_cast<ZVTeachManageViewController*>(screen);
        ASSERT_NE(vc, nullptr);
        // before is taken ahead of openAs, so the check after 0.5 s proves that opening sends
        // exactly one request, not a second one from appearing.
        const int before = count(kTeaches);
        openAs(QLatin1String(c.account), vc);
        waitFor([&] { return answeredSince(kTeaches, before); });
        h->advance(0.5);
        EXPECT_EQ(count(kTeaches), before + 1);
        EXPECT_EQ(vc->title(), QStringLiteral("授课管理"));
        for (int r = 0; r < 2; ++r) {
            // The value label is found by tag 23. Row 0 is compared with the subject names from
            // courses(), row 1 with the class names from classes().
            auto* value = static_cast<ui::Label*>(vc->tabelView()->cellForRowAtIndexPath({r, 0})->contentView()->viewWithTag(23));
            QStringList names;
            if (r == 0)
                for (const auto& s : vc->courses())
                    names.append(s->subjectName);
            else
                for (const auto& k : vc->classes())
                    names.append(k->className);
            EXPECT_EQ(names.isEmpty(), !c.bound);
            // Bound rows join the names with single spaces in list order; unbound rows read "未绑定"
            // instead of an empty label.
            EXPECT_EQ(value->text(), c.bound ? names.join(QLatin1Char(' ')) : QStringLiteral("未绑定"));
        }
        if (c.bound)
            h->screenshot(QStringLiteral("cloudteach_teach_manage"));
    }
}

// The disclosure arrow's strip is outside the content view, which clips: a value reaching into
// it loses its last characters ("三年级二班" read "三年级二").
TEST_F(SetClassTest, TeachingManagementValuesStopShortOfTheArrow)
{
    auto* vc = new ZVTeachManageViewController();
    openAs(QStringLiteral("teacher"), vc);
    waitFor([&] { return !vc->classes().isEmpty(); });
    h->advance(0.5);
    for (int r = 0; r < 2; ++r) {
        ui::TableViewCell* cell = vc->tabelView()->cellForRowAtIndexPath({r, 0});
        ASSERT_NE(cell, nullptr) << r;
        auto* value = static_cast<ui::Label*>(cell->contentView()->viewWithTag(ZVTeachManageViewController::kValueTag));
        ASSERT_NE(value, nullptr) << r;
        ASSERT_FALSE(value->text().isEmpty());
        // The first check keeps the label inside the content view. The second, using sizeThatFits
        // with a zero size for the text's natural width, checks that the frame is wide enough for
        // the whole text.
        EXPECT_LE(value->frame().maxX(), cell->contentView()->bounds().width()) << r;
        EXPECT_LE(value->sizeThatFits({0, 0}).width, value->frame().width()) << value->text().toStdString();
    }
    // Row 1's text must end with the last class, which is the name that clipping would cut.
    EXPECT_TRUE(vc->valueTextForRow(1).endsWith(QStringLiteral("三年级二班")));
}

// An arrow promises a screen: the subject row opens none, so it shows none and does not light up.
TEST_F(SetClassTest, TeachingManagementShowsAnArrowOnlyWhereARowOpensSomething)
{
    auto* vc = new ZVTeachManageViewController();
    openAs(QStringLiteral("teacher"), vc);
    waitFor([&] { return !vc->classes().isEmpty(); });
    h->advance(0.5);
    ui::TableViewCell* subjects = vc->tabelView()->cellForRowAtIndexPath({0, 0});
    ui::TableViewCell* classes = vc->tabelView()->cellForRowAtIndexPath({1, 0});
    ASSERT_NE(subjects, nullptr);
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(subjects->accessoryType(), ui::TableViewCellAccessoryType::None);
    EXPECT_EQ(subjects->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_EQ(classes->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    // Both values end at the same place, clear of the class row's arrow.
    auto value = [](ui::TableViewCell* cell) { return cell->contentView()->viewWithTag(ZVTeachManageViewController::kValueTag); };
    ASSERT_NE(value(subjects), nullptr);
    ASSERT_NE(value(classes), nullptr);
    // Compared in window coordinates, so a difference between the two cells' content views cannot
    // hide a mismatch in where the values end.
    EXPECT_EQ(value(subjects)->frameInWindow().maxX(), value(classes)->frameInWindow().maxX());
    h->screenshot(QStringLiteral("cloudteach_teach_manage_rows"));
}

// The first set-up's class picker: the grade whose classes show is white, and only that one,
// before and after taps (a tapped row does not stay grey).
TEST_F(SetClassTest, TheShownGradeHasOneLookBeforeAndAfterATap)
{
    ZVSetClassViewController* vc = open(QStringLiteral("newteacher"), true);
    h->tap(vc->defaultView()->isHidden() ? vc->addButton() : vc->defaultView()->subviews().last());
    h->settle();
    auto* picker = top<ZVSelectTextbookViewController>();
    ASSERT_NE(picker, nullptr);
    waitForAnswer();
    h->advance(1);
    // shade compares rows 0 and 1 only, so the grade list needs at least two rows.
    ASSERT_GE(picker->leftTableView()->numberOfRowsInSection(0), 2);
    const QString white = QStringLiteral("#ffffff"), grey = QStringLiteral("#f8f8f8");
    // The colour at the row's left edge, clear of its text, as drawn.
    auto shade = [&](int row) {
        // Grabs the window and reads one pixel 4 points in from the cell's left edge at its
        // vertical middle. Points are scaled by devicePixelRatio because the image is in device
        // pixels: a cell at x 0 with ratio 2 is read at pixel column 8. name() gives a lowercase
        // "#rrggbb" string.
        const QImage shot = h->window()->grab().toImage();
        const ui::Rect at = picker->leftTableView()->cellForRowAtIndexPath({row, 0})->frameInWindow();
        return shot.pixelColor(int((at.x() + 4) * shot.devicePixelRatio()), int(at.midY() * shot.devicePixelRatio())).name();
    };
    struct Step {
        int tapped; // -1: none yet
        int shown;
    };
    // Each step gives the row tapped and the grade that should then show. The repeated {1,1}
    // checks that a second tap on the shown grade changes nothing, and shade(1 - shown) checks the
    // other row is grey.
    for (const Step s : {Step{-1, 0}, Step{0, 0}, Step{1, 1}, Step{1, 1}, Step{0, 0}}) {
        SCOPED_TRACE(s.tapped);
        if (s.tapped >= 0) {
            tapRow(picker->leftTableView(), s.tapped);
            h->advance(1);
        }
        EXPECT_EQ(shade(s.shown), white);
        EXPECT_EQ(shade(1 - s.shown), grey);
    }
}

TEST_F(SetClassTest, TeachingManagementOpensTheClassesAndAsksAgainOnTheWayBack)
{
    auto* vc = new ZVTeachManageViewController();
    openAs(QStringLiteral("teacher"), vc);
    waitFor([&] { return !vc->classes().isEmpty(); });
    // Taken after the first load, so the count reached after popping back measures only the
    // request made on return.
    const int asked = count(kTeaches);
    // The subject row opens nothing: after a second the management screen is still on top.
    tapRow(vc->tabelView(), 0);
    h->advance(1);
    EXPECT_EQ(nav->topViewController(), vc);
    tapRow(vc->tabelView(), 1);
    h->advance(1);
    auto* classes = top<ZVSetClassViewController>();
    ASSERT_NE(classes, nullptr);
    // Opened from teaching management, the class screen is not the first-time set-up.
    EXPECT_FALSE(classes->isInitClass());
    waitForAnswer();
    nav->popViewControllerAnimated(false);
    h->advance(1);
    waitFor([&] { return count(kTeaches) == asked + 1; });
    // The fault is queued for the next request. The direct viewDidAppear call triggers it, and the
    // failure toast appears while the classes already loaded stay.
    server().queueFault(kTeaches, dev::Fault::Http500);
    vc->viewDidAppear(false);
    waitFor([&] { return h->hudText() == QStringLiteral("网络故障"); });
    EXPECT_FALSE(vc->classes().isEmpty());
}

// A class added or removed in the set-up shows in teaching management on the way back.
TEST_F(SetClassTest, TeachingManagementShowsTheClassesTheSetUpLeaves)
{
    struct Case {
        const char* account;
        const char* removeName; // the class removed, or nullptr to add the fourth grade's first
        const char* before;
        const char* after;
    };
    // The cases share one server state and run in order. The second removes a class from teacher,
    // so the third begins from the second's result, "三年级二班", and adds a class to it.
    const Case cases[] = {{"newteacher", nullptr, "未绑定", "四年级一班"},
                          {"teacher", "三年级一班", "三年级一班 三年级二班", "三年级二班"},
                          {"teacher", nullptr, "三年级二班", "三年级二班 四年级一班"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        auto* manage = new ZVTeachManageViewController();
        const int asked = count(kTeaches);
        openAs(QLatin1String(c.account), manage);
        // The rows wait for the school's answer: no text until then.
        auto classesText = [&] {
            ui::TableViewCell* cell = manage->tabelView()->cellForRowAtIndexPath({1, 0});
            // Reads the value label by tag 23, or gives an empty string while the class row is not
            // yet built.
            return cell ? static_cast<ui::Label*>(cell->contentView()->viewWithTag(23))->text() : QString();
        };
        // The list shows once its answer has been handled.
        auto shows = [&](const char* text) {
            // Each poll settles the harness before reading, so answers that arrive during the wait
            // are applied. The EXPECT then reports the text actually shown if the wait ran out.
            zvtest::waitUntil([&] {
                h->settle();
                return classesText() == QString::fromUtf8(text);
            });
            EXPECT_EQ(classesText(), QString::fromUtf8(text));
        };
        // One request is made on opening. The asked + 2 further down counts the request made on
        // the way back.
        waitFor([&] { return count(kTeaches) == asked + 1; });
        shows(c.before);

        tapRow(manage->tabelView(), 1);
        h->advance(1);
        auto* vc = top<ZVSetClassViewController>();
        ASSERT_NE(vc, nullptr);
        waitForAnswer();
        const qsizetype had = vc->classArray().size();
        if (c.removeName) {
            int r = 0;
            // Finds the row by class name rather than by position. The ASSERT stops the case if
            // the class is absent.
            while (r < had && vc->classArray()[r]->className != QString::fromUtf8(c.removeName))
                ++r;
            ASSERT_LT(r, had);
            h->tap(row(vc, r)->delateButton());
            h->settle();
            ASSERT_TRUE(h->tapAlertAction(QStringLiteral("确定")));
        } else {
            h->tap(vc->defaultView()->isHidden() ? vc->addButton() : vc->defaultView()->subviews().last());
            h->settle();
            auto* picker = top<ZVSelectTextbookViewController>();
            ASSERT_NE(picker, nullptr);
            waitForAnswer();
            // Grade row 1 and its first class; the case table calls this the fourth grade's first
            // class.
            tapRow(picker->leftTableView(), 1);
            tapRow(picker->rightTableView(), 0);
            tapRight(picker);
        }
        waitForAnswer();
        h->advance(1);
        // The list must change by exactly one: one less after a removal, one more after an add.
        waitFor([&] { return vc->classArray().size() == had + (c.removeName ? -1 : 1); });

        nav->popViewControllerAnimated(false);
        h->advance(1);
        waitFor([&] { return count(kTeaches) == asked + 2; });
        shows(c.after);
        h->screenshot(QStringLiteral("cloudteach_teach_manage_after_set_up"));
    }
}

// The post follows the teacher's subjects at the school. The side menu and 我的信息 show the
// school's post once a set-up has changed what it follows, without signing in again.
class PostTest : public SetClassTest {
protected:
    // The account's home in the window, with 我的信息 chosen in its menu.
    void openMyInfo(const QString& account)
    {
        // Builds a fresh 375×667 harness, signs in as the account and opens the home. nav is
        // pointed at the navigation inside the home's container, so later pops and lookups act on
        // the 我的信息 stack.
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(account));
        home = shelltest::openHome(*h);
        ASSERT_TRUE(shelltest::chooseMenuRow(*h, home, QStringLiteral("我的信息")));
        nav = qobject_cast<ZVNavigationController*>(home.container->contentViewController());
        ASSERT_NE(qobject_cast<ZVMyInfoViewController*>(nav->topViewController()), nullptr);
    }
    // The menu header is the profile view's label with tag 2. showPost expects "name - post"
    // there, while 我的信息 uses "name post".
    QString menuHeader() const { return static_cast<ui::Label*>(home.menu->profileView()->viewWithTag(2))->text(); }
    QString myInfoHeader() const
    {
        auto* info = qobject_cast<ZVMyInfoViewController*>(nav->viewControllers().first());
        // The fallback text makes a missing 我的信息 show in the failed comparison instead of
        // dereferencing null.
        return info ? info->topView()->textLabel()->text() : QStringLiteral("no 我的信息");
    }
    // Both headers show this post, once the user read again has been taken.
    void showPost(const QString& name, const QString& post)
    {
        // Waits for the answer to the user being read again, since both headers change only after
        // it.
        waitForAnswer();
        EXPECT_EQ(menuHeader(), name + QStringLiteral(" - ") + post);
        EXPECT_EQ(myInfoHeader(), name + QStringLiteral(" ") + post);
    }
    // Set by openMyInfo, or by the root handler when a set-up finishes.
    shelltest::Home home;
};

// newteacher's first set-up: 数学 / 人教版数学三年级上册 as the main pair, a class, "完成".
TEST_F(PostTest, TheHomeAfterTheFirstSetUpShowsThePostItMade)
{
    ZVSetClassViewController* vc = open(QStringLiteral("newteacher"), true);
    // Sends the textbook change straight to the server, with an empty oldBookId and b3201 as the
    // main book, so that the finish step has a main subject to build the post from.
    ASSERT_TRUE(zvtest::requestAccepted(QStringLiteral("member/ModifyMaterialForUser"),
                                        {{"oldBookId", ""}, {"bookId", "b3201"}, {"isMain", "1"}}));
    addClass(vc, 0);
    h->advance(1);
    waitFor([&] { return vc->classArray().size() == 1; });
    // Replaces the root handler. Switching to home still records the type and also opens a real
    // home in the harness, so its menu can be read.
    ZVAppRoot::setHandler([this](int type) {
        roots.append(type);
        home = shelltest::openHome(*h);
    });
    tapRight(vc);
    waitForAnswer();
    h->advance(0.5);
    waitFor([&] { return roots == QList<int>{ZVRootTypeHome}; });
    ASSERT_TRUE(shelltest::chooseMenuRow(*h, home, QStringLiteral("我的信息")));
    nav = qobject_cast<ZVNavigationController*>(home.container->contentViewController());
    showPost(QStringLiteral("赵老师"), QStringLiteral("数学老师"));
    // Opens the side menu only for the screenshot; showPost has already checked its header.
    home.container->presentMenuViewController();
    h->advance(1);
    h->screenshot(QStringLiteral("cloudteach_post_after_first_set_up"));
}

// 王老师 (语文老师) changes what he teaches while his home is open: in 授课管理 (a class removed,
// with the school's post become 数学老师 meanwhile), or by making 数学 his main subject in the
// textbook choice.
TEST_F(PostTest, AChangeInTheSetUpShowsTheSchoolsPostInTheOpenHome)
{
    // Each pass builds its own harness in openMyInfo and drops it with h.reset at the end, so the
    // two paths start from the same window state.
    for (const bool inTeachingManagement : {true, false}) {
        SCOPED_TRACE(inTeachingManagement);
        openMyInfo(QStringLiteral("teacher"));
        showPost(QStringLiteral("王老师"), QStringLiteral("语文老师"));
        if (inTeachingManagement) {
            // Teacher 10001's subject is changed on the server only, so the header can change to
            // 数学老师 only by reading the school's post again after the class removal.
            server().withState([](dev::DevState& s) {
                dev::DevSchoolStore(s).setTeacherSubject(QStringLiteral("10001"), QStringLiteral("数学"));
            });
            auto* info = qobject_cast<ZVMyInfoViewController*>(nav->topViewController());
            tapRow(info->tableView(), 0);
            auto* manage = top<ZVTeachManageViewController>();
            ASSERT_NE(manage, nullptr);
            waitForAnswer();
            tapRow(manage->tabelView(), 1);
            auto* classes = top<ZVSetClassViewController>();
            ASSERT_NE(classes, nullptr);
            waitForAnswer();
            // Same choice as in the first test: the non-managed row of the first two.
            const int removable = classes->classArray()[0]->isManager == u"1" ? 1 : 0;
            h->tap(row(classes, removable)->delateButton());
            h->settle();
            ASSERT_TRUE(h->tapAlertAction(QStringLiteral("确定")));
        } else {
            auto* books = qobject_cast<ZVSiftCourseAndTextbookViewController*>(
                ZVScreenRegistry::create(QStringLiteral("ZVSiftCourseAndTextbookViewController")));
            ASSERT_NE(books, nullptr);
            nav->pushViewController(books, false);
            // Waits for all three textbook pairs, then finds b3201 by id rather than by position
            // before tapping its set-main button.
            waitFor([&] { return books->arrayForRequestData().size() == 3; });
            int maths = 0;
            while (maths < 3 && books->arrayForRequestData()[maths]->bookId != u"b3201")
                ++maths;
            ASSERT_LT(maths, 3);
            auto* pair
                = static_cast<ZVSiftCourseAndTextbookTableViewCell*>(books->mainTableView()->cellForRowAtIndexPath({maths, 0}));
            h->tap(pair->setMainCourseButton());
        }
        waitForAnswer();
        // Pops back to 我的信息, whose reappearance with the menu must show the new post.
        nav->popToRootViewControllerAnimated(false);
        h->advance(1);
        showPost(QStringLiteral("王老师"), QStringLiteral("数学老师"));
        // Back to the school's first state for the next case.
        server().withState(
            [](dev::DevState& s) { dev::DevSchoolStore(s).setTeacherSubject(QStringLiteral("10001"), QStringLiteral("语文")); });
        h.reset();
    }
}

// A class added from the picker, answered after the teacher has left the picker: the window
// tells how it went, and the teacher's classes, where the teacher is back, show a class the
// school added without a pull-down.
TEST_F(SetClassTest, AClassAddedAfterThePickerWasLeftIsToldOnTheWindowAndListed)
{
    struct Case {
        const char* name;
        int grade;  // of the picker
        int classRow;
        const char16_t* toast;
        qsizetype classes;  // on the list afterwards
    };
    // The first grade's classes are the teacher's already: the school refuses them.
    const Case cases[] = {
        {"refused", 0, 1, u"您已经是该班级的任课老师", 2},
        {"taken", 1, 0, u"新增班级成功", 3},
    };
    ZVSetClassViewController* vc = open(QStringLiteral("teacher"), false);
    waitFor([&] { return vc->classArray().size() == 2; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->tap(vc->defaultView()->isHidden() ? vc->addButton() : vc->defaultView()->subviews().last());
        h->settle();
        auto* picker = top<ZVSelectTextbookViewController>();
        ASSERT_NE(picker, nullptr);
        waitForAnswer();
        h->advance(0.1);
        tapRow(picker->leftTableView(), c.grade);
        tapRow(picker->rightTableView(), c.classRow);
        zvtest::UnreliableNetwork network(server());
        // Holds add-class answers, so the test can leave the picker before the school replies.
        network.holdAnswers(kAddClass);
        const int asked = count(kAddClass);
        tapRight(picker);
        ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == 1; }));
        // QPointer turns null when the picker is deleted, which shows the picker has really gone
        // before the answer is released.
        QPointer<ZVSelectTextbookViewController> gone(picker);
        nav->popViewControllerAnimated(true);
        h->advance(0.5);
        ASSERT_EQ(top<ZVSetClassViewController>(), vc);
        ASSERT_TRUE(zvtest::waitUntil([&] { return gone.isNull(); }));

        network.releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kAddClass, asked); }));
        h->settle();
        // hudTexts holds every toast shown, since others can appear around the release. The
        // message lists them all when the expected one is missing.
        EXPECT_TRUE(h->hudTexts().contains(QString::fromUtf16(c.toast))) << h->hudTexts().join(u',').toStdString();
        h->advance(1);
        waitForAnswer();
        EXPECT_EQ(vc->classArray().size(), c.classes);
        // Lets the toasts end before the next case opens the picker.
        h->advance(5);
    }
}

} // namespace ZVSetClassViewControllerTest
