// The subject-and-textbook set-up against the local server: the first-time mode that waits for a
// first pair, adding through the subject and textbook pickers, editing, deleting, making a pair
// the main one, and the choose buttons of the textbook choice.
#include "ZVSiftCourseAndTextbookViewController.h"
#include "AlertController.h"
#include "Button.h"
#include "Label.h"
#include "TeachSetUpTest.h"
#include "ZVAddOrEditCourseAndTextbookCell.h"
#include "ZVAddOrEditCourseAndTextbookVC.h"
#include "ZVScreenRegistry.h"
#include "ZVSelectCourseTableViewCell.h"
#include "ZVSelectCourseViewController.h"
#include "ZVSelectTextbookViewController.h"
#include "ZVSetClassViewController.h"
#include "ZVSiftCourseAndTextbookTableViewCell.h"

#include <gtest/gtest.h>

namespace ZVSiftCourseAndTextbookViewControllerTest {

// Server routes whose requests the tests count with count() and read back with lastKeys(); kModify
// serves both adding and editing a pair, and only oldBookId tells the two apart.
const QString kList = QStringLiteral("member/GetMaterialsByUserid");
const QString kModify = QStringLiteral("member/ModifyMaterialForUser");
const QString kDelete = QStringLiteral("member/DeleteMaterialForUser");

// Each helper works on whatever screen is on top of the navigation stack and fails the test when
// that is not the screen it expects.
class SiftTest : public teachsetuptest::TeachSetUpTest {
protected:
    // The screen is made through the registry by class name, with its mode and the opener's
    // textbook set before openAs shows it, so its first appearance already sees both; only outside
    // first-time mode does it wait for the list, since the first-time mode asks for no list at
    // opening.
    ZVSiftCourseAndTextbookViewController* open(const QString& account, bool firstTime, const QString& oldTextbookId = QString())
    {
        // As the shell makes it for a first-time set-up: by class name, the mode set by name.
        auto* vc = qobject_cast<ZVSiftCourseAndTextbookViewController*>(
            ZVScreenRegistry::create(QStringLiteral("ZVSiftCourseAndTextbookViewController")));
        EXPECT_NE(vc, nullptr);
        vc->setProperty("isInitCourseAndTextbook", firstTime);
        vc->setOldTextbookId(oldTextbookId);
        openAs(account, vc);
        if (!firstTime)
            waitFor([&] { return vc->arrayForRequestData().size() > 0; });
        return vc;
    }
    ZVSiftCourseAndTextbookTableViewCell* row(ZVSiftCourseAndTextbookViewController* vc, int r)
    {
        // Row r of section 0; the cast takes every row of the list to be a pair cell.
        return static_cast<ZVSiftCourseAndTextbookTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({r, 0}));
    }
    // On the add or edit screen shown now: the subject at this row of the subject picker (add
    // mode only), then the textbook at this grade and row of the textbook picker.
    void choose(int subjectRow, int gradeRow, int bookRow)
    {
        // A failed ASSERT here only leaves this helper, so callers wrap nothing and the test goes
        // on with a failure recorded.
        auto* add = top<ZVAddOrEditCourseAndTextbookVC>();
        ASSERT_NE(add, nullptr);
        // A negative subjectRow skips the subject picker, as edit mode must, because the subject
        // row of an existing pair is disabled.
        if (subjectRow >= 0) {
            tapRow(add->mainTableView(), 0);
            auto* subjects = top<ZVSelectCourseViewController>();
            ASSERT_NE(subjects, nullptr);
            waitForAnswer();
            tapRow(subjects->mainTableView(), subjectRow);
            tapRight(subjects);
            // 1.1 seconds lets the subject picker leave after its choice, so the add screen is on
            // top again before the textbook row is tapped.
            h->advance(1.1);
        }
        tapRow(add->mainTableView(), 1);
        auto* books = top<ZVSelectTextbookViewController>();
        ASSERT_NE(books, nullptr);
        waitForAnswer();
        // The short advance after the textbook answer lets both tables fill before a row is
        // tapped.
        h->advance(0.1);
        // A negative gradeRow keeps the grade the picker opens at: the first grade when adding,
        // the pair's own grade when editing.
        if (gradeRow >= 0)
            tapRow(books->leftTableView(), gradeRow);
        tapRow(books->rightTableView(), bookRow);
        tapRight(books);
        h->advance(1.1);
        // The picker has gone and the very same add or edit screen is back, holding the choice.
        ASSERT_EQ(top<ZVAddOrEditCourseAndTextbookVC>(), add);
    }
    void save()
    {
        auto* add = top<ZVAddOrEditCourseAndTextbookVC>();
        ASSERT_NE(add, nullptr);
        // Save is only tapped once it is enabled, that is once both a subject and a textbook are
        // chosen.
        ASSERT_TRUE(add->saveButton()->isEnabled());
        h->tap(add->saveButton());
        waitForAnswer();
    }
};

TEST_F(SiftTest, FirstTimeWaitsForTheFirstPairWhichIsMainThenLeadsToTheClasses)
{
    ZVSiftCourseAndTextbookViewController* vc = open(QStringLiteral("newteacher"), true);
    ASSERT_TRUE(vc->isInitCourseAndTextbook());
    EXPECT_EQ(vc->title(), QStringLiteral("设置科目与教材"));
    EXPECT_FALSE(vc->defaultView()->isHidden());
    // No 下一步 button until the first pair exists.
    EXPECT_EQ(vc->navigationItem()->rightBarButtonItem(), nullptr);
    h->advance(1);
    EXPECT_EQ(count(kList), 0);
    h->screenshot(QStringLiteral("cloudteach_setup_first_time"));

    // The placeholder offers the add control.
    h->tap(vc->defaultView()->subviews().last());
    h->settle();
    auto* add = top<ZVAddOrEditCourseAndTextbookVC>();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->title(), QStringLiteral("添加科目与教材"));
    // The textbook row waits for a subject; the save button for both.
    EXPECT_TRUE(add->isRowDisabled(1));
    // Tapping the disabled textbook row opens nothing, so the add screen stays on top.
    tapRow(add->mainTableView(), 1);
    EXPECT_EQ(top<ZVAddOrEditCourseAndTextbookVC>(), add);
    EXPECT_FALSE(add->saveButton()->isEnabled());

    choose(1, -1, 0);  // 数学, the first grade's first book
    EXPECT_EQ(add->arrayForCourseAndTextbookNameData(), (QStringList{"数学", "人教版数学三年级上册"}));
    h->screenshot(QStringLiteral("cloudteach_setup_add_pair"));
    save();
    EXPECT_EQ(h->hudText(), QStringLiteral("操作成功"));
    // Adding sends an empty oldBookId; the first pair goes out with isMain "1".
    EXPECT_EQ(lastKeys(kModify).value("oldBookId").toString(), QString());
    EXPECT_EQ(lastKeys(kModify).value("bookId").toString(), QStringLiteral("b3201"));
    EXPECT_EQ(lastKeys(kModify).value("isMain").toString(), QStringLiteral("1"));
    // Half a second after saving, the list is back on top with 下一步 shown, yet no list request has
    // gone out; the reload comes in the next half second.
    h->advance(0.5);
    EXPECT_EQ(top<ZVSiftCourseAndTextbookViewController>(), vc);
    EXPECT_TRUE(vc->defaultView()->isHidden());
    ASSERT_NE(vc->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(vc->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("下一步"));
    EXPECT_EQ(count(kList), 0);
    h->advance(0.5);
    waitFor([&] { return vc->arrayForRequestData().size() == 1; });
    // No choose button while setting up.
    EXPECT_TRUE(row(vc, 0)->siftTextbookButton()->isHidden());
    EXPECT_TRUE(row(vc, 0)->setMainCourseButton()->isSelected());

    // A second pair is not the main one.
    h->tap(vc->addButton());
    h->settle();
    choose(0, -1, 0);  // 语文 三年级上册
    save();
    EXPECT_EQ(lastKeys(kModify).value("bookId").toString(), QStringLiteral("b3101"));
    EXPECT_EQ(lastKeys(kModify).value("isMain").toString(), QStringLiteral("0"));
    h->advance(1);
    waitFor([&] { return vc->arrayForRequestData().size() == 2; });

    // 下一步 leads on to the class set-up, itself in its first-time mode.
    tapRight(vc);
    auto* classes = top<ZVSetClassViewController>();
    ASSERT_NE(classes, nullptr);
    EXPECT_TRUE(classes->isInitClass());
}

TEST_F(SiftTest, EditingSendsTheOldAndTheNewTextbookWithThePairsOwnMainFlag)
{
    ZVSiftCourseAndTextbookViewController* vc = open(QStringLiteral("teacher"), false);
    // The teacher account starts with three pairs, row 0 being the main one.
    ASSERT_EQ(vc->arrayForRequestData().size(), 3);
    h->screenshot(QStringLiteral("cloudteach_setup_list"));
    h->tap(row(vc, 0)->editButton());
    h->settle();
    auto* edit = top<ZVAddOrEditCourseAndTextbookVC>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), QStringLiteral("编辑科目与教材"));
    // The subject of a pair stays.
    EXPECT_TRUE(edit->isRowDisabled(0));
    tapRow(edit->mainTableView(), 0);
    EXPECT_EQ(top<ZVAddOrEditCourseAndTextbookVC>(), edit);

    // The picker opens at the pair's grade with its textbook marked; another grade clears the mark.
    tapRow(edit->mainTableView(), 1);
    auto* books = top<ZVSelectTextbookViewController>();
    ASSERT_NE(books, nullptr);
    waitForAnswer();
    h->advance(0.1);
    // The pair's grade has two books and the pair's own book is row 0; choosing another grade
    // clears that mark, and the right button then does nothing.
    ASSERT_EQ(books->arrayForRequestDataOfRightTableView().size(), 2);
    ASSERT_FALSE(books->indexArrayForSelectedDataOfRightTableView().isEmpty());
    EXPECT_EQ(books->indexArrayForSelectedDataOfRightTableView().first().row, 0);
    tapRow(books->leftTableView(), 1);
    EXPECT_TRUE(books->indexArrayForSelectedDataOfRightTableView().isEmpty());
    tapRight(books);
    EXPECT_EQ(top<ZVSelectTextbookViewController>(), books);
    // The picker is left by hand so that choose() can open it afresh and pick grade row 1.
    books->navigationController()->popViewControllerAnimated(false);
    h->settle();

    choose(-1, 1, 0);  // 四年级上册
    save();
    const QJsonObject keys = lastKeys(kModify);
    // Editing sends the old book, the new one, and the pair's own main flag, here "1" because row
    // 0 is main.
    EXPECT_EQ(keys.value("oldBookId").toString(), QStringLiteral("b3101"));
    EXPECT_EQ(keys.value("bookId").toString(), QStringLiteral("b4101"));
    EXPECT_EQ(keys.value("isMain").toString(), QStringLiteral("1"));
    // No reload within the first half second after saving; exactly one list request follows after
    // it.
    const int lists = count(kList);
    h->advance(0.5);
    EXPECT_EQ(count(kList), lists);
    h->advance(0.5);
    waitFor([&] { return count(kList) == lists + 1; });
}

TEST_F(SiftTest, DeletingAsksFirstAndLeavesAtOnce)
{
    ZVSiftCourseAndTextbookViewController* vc = open(QStringLiteral("teacher"), false);
    h->tap(row(vc, 1)->editButton());
    h->settle();
    auto* edit = top<ZVAddOrEditCourseAndTextbookVC>();
    ASSERT_NE(edit, nullptr);
    // The right button of the edit screen asks before deleting; cancelling sends nothing.
    tapRight(edit);
    ASSERT_NE(h->visibleAlert(), nullptr);
    EXPECT_EQ(h->visibleAlert()->title(), QStringLiteral("确定删除该教材吗？"));
    ASSERT_TRUE(h->tapAlertAction(QStringLiteral("取消")));
    h->settle();
    EXPECT_EQ(count(kDelete), 0);
    tapRight(edit);
    ASSERT_TRUE(h->tapAlertAction(QStringLiteral("确定")));
    // Confirming sends the delete and returns to the list together, without waiting for the
    // reload, which follows after about 0.6 s with one pair fewer.
    waitFor([&] { return count(kDelete) == 1 && top<ZVSiftCourseAndTextbookViewController>() == vc; });
    EXPECT_EQ(lastKeys(kDelete).value("bookId").toString(), QStringLiteral("b3201"));
    // Row 1 is not the main pair, so the delete carries isMain "0".
    EXPECT_EQ(lastKeys(kDelete).value("isMain").toString(), QStringLiteral("0"));
    h->advance(0.6);
    waitFor([&] { return vc->arrayForRequestData().size() == 2; });
}

TEST_F(SiftTest, MakingMainSkipsTheMainPairAndReloadsHalfASecondLater)
{
    ZVSiftCourseAndTextbookViewController* vc = open(QStringLiteral("teacher"), false);
    ASSERT_TRUE(row(vc, 0)->setMainCourseButton()->isSelected());
    // Tapping the mark of the pair that is already main sends no request.
    h->tap(row(vc, 0)->setMainCourseButton());
    h->advance(0.6);
    EXPECT_EQ(count(kModify), 0);
    const int lists = count(kList);
    h->tap(row(vc, 1)->setMainCourseButton());
    waitForAnswer();
    EXPECT_EQ(h->hudText(), QStringLiteral("设置主授课程成功"));
    // The token is copied from the request itself, so the comparison checks every key but the
    // token's value.
    EXPECT_EQ(lastKeys(kModify), (QJsonObject{{"oldBookId", ""}, {"bookId", "b3201"}, {"isMain", "1"}, {"userId", "10001"},
                                              {"token", lastKeys(kModify).value("token")}}));
    // As after saving, the reload waits half a second; then the main mark moves from row 0 to row
    // 1.
    EXPECT_EQ(count(kList), lists);
    h->advance(0.5);
    waitFor([&] { return count(kList) == lists + 1 && !vc->arrayForRequestData().isEmpty(); });
    waitFor([&] { return row(vc, 1)->setMainCourseButton()->isSelected(); });
    EXPECT_FALSE(row(vc, 0)->setMainCourseButton()->isSelected());
}

TEST_F(SiftTest, TheChooseButtonMarksTheOpenersTextbookOrElseTheMainOne)
{
    struct Case {
        const char* oldTextbookId;
        bool firstMarked, secondMarked;
    };
    // Empty and blank ids both fall back to the main pair (row 0); a known id marks its own pair;
    // an id in no pair marks none.
    for (const Case& c : {Case{"", true, false}, Case{" ", true, false}, Case{"b3201", false, true}, Case{"b9999", false, false}}) {
        SCOPED_TRACE(c.oldTextbookId);
        ZVSiftCourseAndTextbookViewController* vc = open(QStringLiteral("teacher"), false, QLatin1String(c.oldTextbookId));
        // Outside first-time mode the choose button shows.
        EXPECT_FALSE(row(vc, 0)->siftTextbookButton()->isHidden());
        EXPECT_EQ(row(vc, 0)->siftTextbookButton()->isSelected(), c.firstMarked);
        EXPECT_EQ(row(vc, 1)->siftTextbookButton()->isSelected(), c.secondMarked);
    }
    // Choosing hands the pair back and leaves.
    auto* opener = new ui::ViewController();
    auto* vc = new ZVSiftCourseAndTextbookViewController();
    QString chosen;
    // The block keeps the chosen pair's bookId in a local captured by reference.
    vc->setSiftTextbookBlock([&](const std::shared_ptr<ZVSetTextbookModel>& pair) { chosen = pair->bookId; });
    openAs(QStringLiteral("teacher"), opener);
    nav->pushViewController(vc, false);
    waitFor([&] { return vc->arrayForRequestData().size() == 3; });
    h->tap(row(vc, 1)->siftTextbookButton());
    // One second lets the list pop back to the opener after handing the pair over.
    h->advance(1);
    EXPECT_EQ(chosen, QStringLiteral("b3201"));
    EXPECT_EQ(nav->topViewController(), opener);
}

TEST_F(SiftTest, TheSubjectPickerMarksTheGivenSubjectAndDoesNothingWithoutAChoice)
{
    auto* picker = new ZVSelectCourseViewController();
    picker->setCourseNameStr(QStringLiteral("请选择"));
    int calls = 0;
    picker->setSelecCourseBlock([&](const QList<std::shared_ptr<ZVCourseModel>>&) { ++calls; });
    openAs(QStringLiteral("teacher"), new ui::ViewController());
    nav->pushViewController(picker, false);
    waitForAnswer();
    // The subject picker asks for every subject, and with 请选择 given, none of the four is marked.
    EXPECT_EQ(lastKeys(QStringLiteral("member/GetCourses")).value("isGetAllSubject").toString(), QStringLiteral("1"));
    ASSERT_EQ(picker->arrayForRequestData().size(), 4);
    EXPECT_TRUE(picker->indexArrayForSelectedData().isEmpty());
    // The right button with no subject marked neither calls the block nor leaves.
    tapRight(picker);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(nav->topViewController(), picker);

    auto* again = new ZVSelectCourseViewController();
    // Given 英语, the picker marks that subject's row, row 2, as soon as its list arrives.
    again->setCourseNameStr(QStringLiteral("英语"));
    nav->pushViewController(again, false);
    waitForAnswer();
    auto* cell = static_cast<ZVSelectCourseTableViewCell*>(again->mainTableView()->cellForRowAtIndexPath({2, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->selectButton()->isSelected());
}

} // namespace ZVSiftCourseAndTextbookViewControllerTest
