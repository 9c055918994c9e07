// Changes of the teacher's set-up whose answer was lost after the school made them: the screen
// keeps the choice and says that trying again is safe, the next try asks the school first, and
// what shows is what the school holds, made once.
#include "AlertController.h"
#include "Button.h"
#include "LostAnswers.h"
#include "TeachSetUpTest.h"
#include "UnreliableNetwork.h"
#include "ZVAddOrEditCourseAndTextbookVC.h"
#include "ZVClassListTableViewCell.h"
#include "ZVClassModel.h"
#include "ZVError.h"
#include "ZVLostChanges.h"
#include "ZVSelectCourseViewController.h"
#include "ZVSelectTextbookViewController.h"
#include "ZVSetClassViewController.h"
#include "ZVSiftCourseAndTextbookTableViewCell.h"
#include "ZVSiftCourseAndTextbookViewController.h"
#include "ZVScreenRegistry.h"
#include "ZVSetTextbookModel.h"
#include "ZVUnansweredRequests.h"
#include "model/DevSchoolStore.h"
#include "model/DevSetupStore.h"

#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

namespace SetUpLostAnswersTest {

const QString kClasses = QStringLiteral("member/GetClasses");
const QString kAddClass = QStringLiteral("member/teacherAddClass");
const QString kDeleteClass = QStringLiteral("member/deleteTeacherClass");
const QString kFinished = QStringLiteral("member/userInitFinished");
const QString kBooks = QStringLiteral("member/GetMaterialsByUserid");
const QString kDeleteBook = QStringLiteral("member/DeleteMaterialForUser");
const QString kModifyBook = QStringLiteral("member/ModifyMaterialForUser");
const QString kUserInfo = QStringLiteral("member/getUserInfo");
using Loss = zvtest::UnreliableNetwork::Loss;

// How a change is tried again after its answer and the check after it were lost.
enum class Road {
    AnotherOpening,  // the screen left and opened again
    Restart,         // the app closed and started again, the screen opened anew
    RestartPastTheWindow,  // so, twenty minutes later: the envelope is out of date
};

class SetUpLostAnswers : public teachsetuptest::TeachSetUpTest {
protected:
    ZVSetClassViewController* openClasses(const QString& account, bool setUp)
    {
        // Each opening starts as a test of its own: no envelope or lost send of an earlier one.
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        auto* vc = new ZVSetClassViewController();
        vc->setIsInitClass(setUp);
        openAs(account, vc);
        waitForAnswer();
        return vc;
    }
    bool classListed(ZVSetClassViewController* vc, const QString& classId)
    {
        for (const auto& c : vc->classArray())
            if (c && c->classId == classId)
                return true;
        return false;
    }
    // Runs the virtual clock until the condition holds and no answer is on its way, keeping
    // every toast shown meanwhile.
    bool settleUntil(const std::function<bool()>& done)
    {
        return zvtest::waitUntil([&] {
            h->advance(0.1);
            for (const QString& text : h->hudTexts())
                if (!told.contains(text))
                    told.append(text);
            return done() && pendingReplies().isEmpty();
        });
    }
    // The app closed, its screens first, and started again, twenty minutes later for
    // Road::RestartPastTheWindow; the account signs in anew.
    void restart(Road road, const QString& account)
    {
        h->open(new ui::ViewController());
        h->settle();
        ASSERT_TRUE(zvtest::restartApp(account));
        if (road == Road::RestartPastTheWindow)
            zvtest::moveClocksAhead(server(), 20 * 60 * 1000);
    }
    // The screen in a new window, for the user signed in already (as after the app started again).
    void reopen(ui::ViewController* vc)
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        nav = new ZVNavigationController(vc);
        h->open(nav);
        h->settle();
    }
    // 赵老师's first set-up of subjects and textbooks (`sift`), its add screen opened; with
    // `signIn`, newteacher signs in first.
    ZVAddOrEditCourseAndTextbookVC* openFirstTextbookAdd(bool signIn)
    {
        sift = qobject_cast<ZVSiftCourseAndTextbookViewController*>(ZVScreenRegistry::create(QStringLiteral("ZVSiftCourseAndTextbookViewController")));
        if (!sift)
            return nullptr;
        sift->setProperty("isInitCourseAndTextbook", true);
        if (signIn)
            openAs(QStringLiteral("newteacher"), sift);
        else
            reopen(sift);
        h->tap(sift->defaultView()->subviews().last());
        h->settle();
        return top<ZVAddOrEditCourseAndTextbookVC>();
    }
    // On the add screen: the subject at that row of the subject picker, then the textbook at that
    // row of the textbook picker's first grade.
    void chooseBook(ZVAddOrEditCourseAndTextbookVC* add, int subjectRow, int bookRow = 0)
    {
        tapRow(add->mainTableView(), 0);
        auto* subjects = top<ZVSelectCourseViewController>();
        ASSERT_NE(subjects, nullptr);
        waitForAnswer();
        tapRow(subjects->mainTableView(), subjectRow);
        tapRight(subjects);
        h->advance(1.1);
        tapRow(add->mainTableView(), 1);
        auto* books = top<ZVSelectTextbookViewController>();
        ASSERT_NE(books, nullptr);
        waitForAnswer();
        h->advance(0.1);
        tapRow(books->rightTableView(), bookRow);
        tapRight(books);
        h->advance(1.1);
        ASSERT_EQ(top<ZVAddOrEditCourseAndTextbookVC>(), add);
        h->advance(1);
    }
    // 设置授课班级's picker, with the first class of the second grade chosen: the classes of that
    // grade are not the teacher's yet.
    ZVSelectTextbookViewController* pickSecondGradeClass(ZVSetClassViewController* vc)
    {
        h->tap(vc->addButton());
        h->settle();
        auto* picker = top<ZVSelectTextbookViewController>();
        if (!picker)
            return nullptr;
        waitForAnswer();
        h->advance(0.1);
        tapRow(picker->leftTableView(), 1);
        tapRow(picker->rightTableView(), 0);
        return picker;
    }
    // The change the tap sends, its answer lost and what the school holds (`check`) not to be read
    // at once: the teacher is told trying again is safe. With `leave`, the teacher then leaves the
    // screen, and the screen come back to cannot read `check` either, `backCuts` times.
    void loseChange(const QString& path, const QString& check, const std::function<void()>& tap, const std::function<void()>& leave = {},
                    int backCuts = 0)
    {
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(path, 1, Loss::CutAfterHead);
        network.cutAnswer(check, 1 + backCuts, Loss::ServerError);
        tap();
        ASSERT_TRUE(settleUntil([&] { return network.answersCut() == 2; }));
        EXPECT_TRUE(told.contains(ZVError::unansweredChangeText())) << told.join(u',').toStdString();
        if (!leave)
            return;
        leave();
        ASSERT_TRUE(settleUntil([&] { return network.answersCut() == 2 + backCuts; }));
    }
    QStringList told;
    ZVSiftCourseAndTextbookViewController* sift = nullptr;
};

// The class added from the picker, its answer lost and the school's list unanswered at once
// too: the picker stays with the class chosen. However the teacher tries again, the class is
// added once: the list shows it, and the school never answers that the teacher has it already.
TEST_F(SetUpLostAnswers, AClassIsAddedOnceWhicheverWayItIsTriedAgain)
{
    for (const auto& [retryName, retry] : zvtest::kRetries) {
        SCOPED_TRACE(retryName);
        told.clear();
        ZVSetClassViewController* vc = openClasses(QStringLiteral("teacher"), false);
        ASSERT_EQ(vc->classArray().size(), 2);
        zvtest::beforeFirstSend(server(), retry);
        auto* picker = pickSecondGradeClass(vc);
        ASSERT_NE(picker, nullptr);
        ASSERT_NO_FATAL_FAILURE(loseChange(kAddClass, kClasses, [&] { tapRight(picker); }));
        ASSERT_EQ(top<ZVSelectTextbookViewController>(), picker) << "the picker stays with the choice";
        EXPECT_EQ(picker->indexArrayForSelectedDataOfRightTableView(), QList<ui::IndexPath>{ui::IndexPath(0, 0)});
        const QString added = picker->classId();

        zvtest::beforeRetry(server(), retry);
        // Another class chosen since is added too: nothing is made twice.
        const bool changed = retry == zvtest::LostRetry::Changed;
        if (changed)
            tapRow(picker->rightTableView(), 1);
        const QString chosen = std::static_pointer_cast<ZVClassModel>(picker->arrayForRequestDataOfRightTableView().value(changed ? 1 : 0))->classId;
        const int adds = count(kAddClass);
        tapRight(picker);
        ASSERT_TRUE(settleUntil([&] { return top<ZVSetClassViewController>() == vc && vc->classArray().size() == (changed ? 4 : 3); }));
        EXPECT_EQ(count(kAddClass), adds + (changed ? 1 : 0)) << "the school held it: only another class was sent";
        EXPECT_TRUE(classListed(vc, added));
        EXPECT_TRUE(classListed(vc, chosen));
        EXPECT_TRUE(told.contains(QStringLiteral("新增班级成功"))) << told.join(u',').toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("您已经是该班级的任课老师")));

        // The next case starts from the teacher's two classes, at a school that keeps its answers.
        server().setKeepsAnswers(true);
        server().withState([&](dev::DevState& s) {
            dev::DevSchoolStore(s).removeTeacherClass(QStringLiteral("10001"), added);
            dev::DevSchoolStore(s).removeTeacherClass(QStringLiteral("10001"), chosen);
        });
        h->advance(5);
    }
}

// A class added from the picker, its answer lost and the school's list unanswered at once; the
// teacher leaves the picker for 设置授课班级. The list asks the school as it comes into view, and
// while the school cannot be asked, again a while later: without leaving the screen, the teacher
// is told the class was added and sees it listed, added once.
TEST_F(SetUpLostAnswers, TheClassListShowsALostClassAddTheSchoolTookOnceItCanBeAsked)
{
    for (const bool answersAtOnce : {true, false}) {
        SCOPED_TRACE(answersAtOnce ? "the school answers as the list comes back" : "the school answers a while later");
        told.clear();
        ZVSetClassViewController* vc = openClasses(QStringLiteral("teacher"), false);
        ASSERT_EQ(vc->classArray().size(), 2);
        auto* picker = pickSecondGradeClass(vc);
        ASSERT_NE(picker, nullptr);
        const QString added = std::static_pointer_cast<ZVClassModel>(picker->arrayForRequestDataOfRightTableView().value(0))->classId;
        const int adds = count(kAddClass);
        ASSERT_NO_FATAL_FAILURE(loseChange(
            kAddClass, kClasses, [&] { tapRight(picker); }, [&] { h->tapBarItem(picker->navigationItem()->leftBarButtonItem()); },
            answersAtOnce ? 0 : 1));
        ASSERT_EQ(top<ZVSetClassViewController>(), vc);
        if (!answersAtOnce) {
            EXPECT_EQ(vc->classArray().size(), 2);
            EXPECT_FALSE(told.contains(QStringLiteral("新增班级成功")));
            h->advance(ZVSetClassViewController::kLostRetryDelay);
        }
        ASSERT_TRUE(settleUntil([&] { return vc->classArray().size() == 3; }));
        EXPECT_TRUE(classListed(vc, added));
        EXPECT_TRUE(told.contains(QStringLiteral("新增班级成功"))) << told.join(u',').toStdString();
        EXPECT_EQ(count(kAddClass), adds + 1);
        EXPECT_EQ(ZVLostChanges::count(), 0);
        server().withState([&](dev::DevState& s) { dev::DevSchoolStore(s).removeTeacherClass(QStringLiteral("10001"), added); });
        h->advance(5);
    }
}

// A class added from the picker whose connection is cut before its answer, twice, and so is the
// check of the school's list after it: each is sent again once by the transport, and the teacher
// is told trying again is safe. The network lets the answers through again as the teacher goes
// back to 设置授课班级: the list asks the school at once, and the teacher is told the class was
// added and sees it listed, without waiting for a later ask.
TEST_F(SetUpLostAnswers, AClassAddWhoseConnectionsWereCutIsToldAsTheListComesBack)
{
    ZVSetClassViewController* vc = openClasses(QStringLiteral("teacher"), false);
    ASSERT_EQ(vc->classArray().size(), 2);
    auto* picker = pickSecondGradeClass(vc);
    ASSERT_NE(picker, nullptr);
    const QString added = std::static_pointer_cast<ZVClassModel>(picker->arrayForRequestDataOfRightTableView().value(0))->classId;
    zvtest::UnreliableNetwork network(server());
    network.cutAnswer(kAddClass, 2, Loss::Close);
    network.cutAnswer(kClasses, 2, Loss::Close);
    tapRight(picker);
    ASSERT_TRUE(settleUntil([&] { return told.contains(ZVError::unansweredChangeText()); })) << told.join(u',').toStdString();
    EXPECT_EQ(network.answersCut(), 4) << "each request is sent again once";
    told.clear();
    const int asked = count(kClasses);
    h->tapBarItem(picker->navigationItem()->leftBarButtonItem());
    // Its first ask answered, before any later one of its own.
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kClasses, asked); }));
    told.append(h->hudTexts());
    EXPECT_TRUE(told.contains(QStringLiteral("新增班级成功"))) << told.join(u',').toStdString();
    ASSERT_TRUE(settleUntil([&] { return classListed(vc, added); }));
    EXPECT_EQ(ZVLostChanges::count(), 0);
}

// A class added from the picker, its answer and the check after it lost; the teacher leaves the
// picker, and 设置授课班级 cannot ask the school either as it comes back. Then the class is added
// again from another opening of the picker, or from a picker opened after the app started again:
// the school is asked first. The same class is told as added and not sent; another one is added
// beside it. Or, after a restart, 设置授课班级 asks as it opens and lists the class.
TEST_F(SetUpLostAnswers, ALostClassAddIsAskedAboutFromAnotherOpeningAndAfterARestart)
{
    struct Case {
        const char* name;
        Road road;
        bool changed;  // another class chosen
        bool list;     // after the restart, 设置授课班级 opens; else the picker
    };
    const Case cases[] = {
        {"another opening, the same class", Road::AnotherOpening, false, false},
        {"another opening, another class", Road::AnotherOpening, true, false},
        {"a restart, the same class", Road::Restart, false, false},
        {"a restart past the window, another class", Road::RestartPastTheWindow, true, false},
        {"a restart, the class list", Road::Restart, false, true},
    };
    const QString teacher = QStringLiteral("10001"), account = QStringLiteral("teacher");
    const auto schoolClasses = [&] {
        QStringList ids;
        server().withState([&](dev::DevState& s) { ids = dev::DevSchoolStore(s).teacherClasses(teacher).keys(); });
        return ids;
    };
    ASSERT_TRUE(zvtest::openAppDatabase());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        ZVSetClassViewController* vc = openClasses(QStringLiteral("teacher"), false);
        const QStringList before = schoolClasses();
        auto* picker = pickSecondGradeClass(vc);
        ASSERT_NE(picker, nullptr);
        const auto classAt = [](ZVSelectTextbookViewController* p, int row) {
            return std::static_pointer_cast<ZVClassModel>(p->arrayForRequestDataOfRightTableView().value(row))->classId;
        };
        const QString added = classAt(picker, 0), other = classAt(picker, 1);
        ASSERT_NO_FATAL_FAILURE(loseChange(
            kAddClass, kClasses, [&] { tapRight(picker); }, [&] { h->tapBarItem(picker->navigationItem()->leftBarButtonItem()); }, 1));
        ASSERT_EQ(top<ZVSetClassViewController>(), vc);
        EXPECT_EQ(vc->classArray().size(), before.size());
        EXPECT_EQ(schoolClasses().size(), before.size() + 1);
        const int adds = count(kAddClass);

        told.clear();
        if (c.road != Road::AnotherOpening) {
            ASSERT_NO_FATAL_FAILURE(restart(c.road, account));
        }
        if (c.list) {
            vc = new ZVSetClassViewController();
            reopen(vc);
            ASSERT_TRUE(settleUntil([&] { return vc->classArray().size() == before.size() + 1; }));
            EXPECT_TRUE(classListed(vc, added));
        } else {
            if (c.road == Road::AnotherOpening) {
                picker = pickSecondGradeClass(vc);
            } else {
                picker = new ZVSelectTextbookViewController();
                picker->setTypeStr(QStringLiteral("选择班级"));
                picker->setIsFirstInto(true);
                reopen(picker);
                waitForAnswer();
                h->advance(0.1);
                tapRow(picker->leftTableView(), 1);
                tapRow(picker->rightTableView(), 0);
            }
            ASSERT_NE(picker, nullptr);
            if (c.changed)
                tapRow(picker->rightTableView(), 1);
            tapRight(picker);
            ASSERT_TRUE(settleUntil([&] { return told.contains(QStringLiteral("新增班级成功")); })) << told.join(u',').toStdString();
        }
        EXPECT_TRUE(told.contains(QStringLiteral("新增班级成功"))) << told.join(u',').toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("您已经是该班级的任课老师")));
        EXPECT_EQ(count(kAddClass), adds + (c.changed ? 1 : 0));
        if (c.changed) {
            EXPECT_EQ(lastKeys(kAddClass).value("classId").toString(), other);
        }
        EXPECT_EQ(schoolClasses().size(), before.size() + (c.changed ? 2 : 1));
        EXPECT_EQ(ZVLostChanges::count(), 0);

        server().withState([&](dev::DevState& s) {
            dev::DevSchoolStore(s).removeTeacherClass(teacher, added);
            dev::DevSchoolStore(s).removeTeacherClass(teacher, other);
        });
        h->advance(5);
    }
}

// The first subject and textbook of 赵老师 (newteacher) saved, its answer and the check after it
// lost; the teacher leaves the screen. Saved again from another opening, or after the app started
// again: the school is asked first. The same textbook is told as saved and not sent; another
// textbook of the subject takes the place of the one the lost save set.
TEST_F(SetUpLostAnswers, ALostTextbookSaveIsAskedAboutFromAnotherOpeningAndAfterARestart)
{
    struct Case {
        const char* name;
        Road road;
        int bookRow;  // of 语文's first grade, after the loss: the lost save set the first
    };
    const Case cases[] = {
        {"another opening, the same textbook", Road::AnotherOpening, 0},
        {"a restart, the same textbook", Road::Restart, 0},
        {"a restart past the window, another textbook", Road::RestartPastTheWindow, 1},
    };
    const QString teacher = QStringLiteral("10009"), account = QStringLiteral("newteacher");
    const auto schoolBooks = [&] {
        QJsonArray books;
        server().withState([&](dev::DevState& s) { books = dev::DevSetupStore(s).teacherBooks(teacher); });
        return books;
    };
    ASSERT_TRUE(zvtest::openAppDatabase());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        auto* add = openFirstTextbookAdd(true);
        ASSERT_NE(add, nullptr);
        chooseBook(add, 0);
        ASSERT_EQ(add->arrayForCourseAndTextbookNameData(), (QStringList{"语文", "人教版语文三年级上册"}));
        ASSERT_NO_FATAL_FAILURE(loseChange(kModifyBook, kBooks, [&] { h->tap(add->saveButton()); }));
        ASSERT_EQ(schoolBooks(), (QJsonArray{QJsonObject{{"bookId", "b3101"}, {"isMain", "1"}}}));
        h->tapBarItem(add->navigationItem()->leftBarButtonItem());
        h->advance(0.5);
        const int saves = count(kModifyBook);

        told.clear();
        if (c.road != Road::AnotherOpening) {
            ASSERT_NO_FATAL_FAILURE(restart(c.road, account));
        }
        add = openFirstTextbookAdd(false);
        ASSERT_NE(add, nullptr);
        chooseBook(add, 0, c.bookRow);
        h->tap(add->saveButton());
        ASSERT_TRUE(settleUntil([&] { return top<ZVSiftCourseAndTextbookViewController>() != nullptr; }));
        EXPECT_TRUE(told.contains(QStringLiteral("操作成功"))) << told.join(u',').toStdString();
        const bool changed = c.bookRow != 0;
        EXPECT_EQ(count(kModifyBook), saves + (changed ? 1 : 0));
        if (changed) {
            EXPECT_EQ(lastKeys(kModifyBook).value("oldBookId").toString(), QStringLiteral("b3101"));
        }
        EXPECT_EQ(schoolBooks(), (QJsonArray{QJsonObject{{"bookId", changed ? "b3102" : "b3101"}, {"isMain", "1"}}}));
        EXPECT_EQ(ZVLostChanges::count(), 0);

        server().withState([&](dev::DevState& s) { dev::DevSetupStore(s).setTeacherBooks(teacher, QJsonArray()); });
        h->advance(5);
    }
}

// The first set-up of 赵老师 (newteacher): a class added, or a subject and textbook saved, its
// answer lost and the school's list not to be read at once; then the teacher changes the choice
// (三年级二班 instead of 一班; 英语 instead of 数学) and tries again. The school holds the lost
// change, and the changed choice makes nothing twice, so it is sent: the class is added beside the
// first, the textbook takes the place of the one the lost save set. The screen says it was done
// and shows what the school holds, which is what the teacher chose last.
TEST_F(SetUpLostAnswers, AChoiceChangedAfterALostChangeTheSchoolHeldIsSentAsAnEdit)
{
    const QString teacher = QStringLiteral("10009");
    const auto schoolClasses = [&] {
        QStringList ids;
        server().withState([&](dev::DevState& s) { ids = dev::DevSchoolStore(s).teacherClasses(teacher).keys(); });
        return ids;
    };
    const auto schoolBooks = [&] {
        QJsonArray books;
        server().withState([&](dev::DevState& s) { books = dev::DevSetupStore(s).teacherBooks(teacher); });
        return books;
    };
    for (const bool classes : {true, false}) {
        SCOPED_TRACE(classes ? "class" : "textbook");
        told.clear();
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        if (classes) {
            ZVSetClassViewController* vc = openClasses(QStringLiteral("newteacher"), true);
            h->tap(vc->defaultView()->isHidden() ? vc->addButton() : vc->defaultView()->subviews().last());
            h->settle();
            auto* picker = top<ZVSelectTextbookViewController>();
            ASSERT_NE(picker, nullptr);
            waitForAnswer();
            h->advance(0.1);
            tapRow(picker->rightTableView(), 0);
            const auto classOf = [&](int row) {
                const auto c = std::static_pointer_cast<ZVClassModel>(picker->arrayForRequestDataOfRightTableView().value(row));
                return c ? c->classId : QString();
            };
            const QString first = classOf(0), second = classOf(1);
            ASSERT_EQ(first, QStringLiteral("301"));
            ASSERT_EQ(second, QStringLiteral("302"));
            ASSERT_NO_FATAL_FAILURE(loseChange(kAddClass, kClasses, [&] { tapRight(picker); }));
            ASSERT_EQ(top<ZVSelectTextbookViewController>(), picker);
            EXPECT_EQ(schoolClasses(), QStringList{first});

            tapRow(picker->rightTableView(), 1);
            const int adds = count(kAddClass);
            tapRight(picker);
            ASSERT_TRUE(settleUntil([&] { return top<ZVSetClassViewController>() == vc && vc->classArray().size() == 2; }));
            EXPECT_EQ(count(kAddClass), adds + 1);
            EXPECT_EQ(lastKeys(kAddClass).value("classId").toString(), second);
            EXPECT_EQ(schoolClasses(), (QStringList{first, second}));
            EXPECT_TRUE(classListed(vc, first));
            EXPECT_TRUE(classListed(vc, second));
            EXPECT_TRUE(told.contains(QStringLiteral("新增班级成功"))) << told.join(u',').toStdString();
        } else {
            auto* add = openFirstTextbookAdd(true);
            ASSERT_NE(add, nullptr);
            auto* vc = sift;
            chooseBook(add, 1);  // 数学, its first book
            ASSERT_EQ(add->arrayForCourseAndTextbookNameData(), (QStringList{"数学", "人教版数学三年级上册"}));
            ASSERT_NO_FATAL_FAILURE(loseChange(kModifyBook, kBooks, [&] { h->tap(add->saveButton()); }));
            ASSERT_EQ(top<ZVAddOrEditCourseAndTextbookVC>(), add);
            ASSERT_EQ(schoolBooks().size(), 1);
            EXPECT_EQ(schoolBooks().at(0)[QStringLiteral("bookId")].toString(), QStringLiteral("b3201"));

            chooseBook(add, 2);  // 英语, its first book
            ASSERT_EQ(add->arrayForCourseAndTextbookNameData(), (QStringList{"英语", "人教版英语三年级上册"}));
            const int saves = count(kModifyBook);
            h->tap(add->saveButton());
            ASSERT_TRUE(settleUntil([&] { return top<ZVSiftCourseAndTextbookViewController>() == vc && vc->arrayForRequestData().size() == 1; }));
            EXPECT_EQ(count(kModifyBook), saves + 1);
            EXPECT_EQ(lastKeys(kModifyBook).value("oldBookId").toString(), QStringLiteral("b3201"));
            EXPECT_EQ(lastKeys(kModifyBook).value("bookId").toString(), QStringLiteral("b3301"));
            EXPECT_EQ(lastKeys(kModifyBook).value("isMain").toString(), QStringLiteral("1"));
            EXPECT_EQ(schoolBooks(), (QJsonArray{QJsonObject{{"bookId", "b3301"}, {"isMain", "1"}}}));
            EXPECT_EQ(vc->arrayForRequestData().at(0)->bookId, QStringLiteral("b3301"));
            EXPECT_EQ(vc->arrayForRequestData().at(0)->isMain, QStringLiteral("1"));
            EXPECT_TRUE(told.contains(QStringLiteral("操作成功"))) << told.join(u',').toStdString();
        }
        EXPECT_FALSE(told.contains(QStringLiteral("您已经是该班级的任课老师")));
        EXPECT_EQ(ZVLostChanges::count(), 0);
        h->advance(5);
    }
}

// A change of the set-up whose answer was lost, the school read at once: it holds the change, so
// the screen goes on as when the answer comes, and shows what the school holds.
TEST_F(SetUpLostAnswers, ALostChangeTheSchoolMadeGoesOnAsTaken)
{
    enum class Change { AddClass, SaveTextbook, DeleteClass, DeleteTextbook, MakeMain, FinishSetUp };
    struct Case {
        const char* name;
        Change change;
        QString path;
    };
    const Case cases[] = {
        {"a class added", Change::AddClass, kAddClass},
        {"a textbook saved", Change::SaveTextbook, kModifyBook},
        {"a class taken away", Change::DeleteClass, kDeleteClass},
        {"a textbook taken away", Change::DeleteTextbook, kDeleteBook},
        {"a textbook made the main one", Change::MakeMain, kModifyBook},
        {"the set-up finished", Change::FinishSetUp, kFinished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        ZVUnansweredRequests::clear();
        ZVLostChanges::clear();
        zvtest::UnreliableNetwork* network = nullptr;
        std::unique_ptr<zvtest::UnreliableNetwork> owned;
        const auto loseTheAnswer = [&] {
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
            owned = std::make_unique<zvtest::UnreliableNetwork>(server());
            network = owned.get();
            network->cutAnswer(c.path, 1, Loss::CutAfterHead);
        };
        if (c.change == Change::AddClass) {
            ZVSetClassViewController* vc = openClasses(QStringLiteral("teacher"), false);
            auto* picker = pickSecondGradeClass(vc);
            ASSERT_NE(picker, nullptr);
            const QString added = std::static_pointer_cast<ZVClassModel>(picker->arrayForRequestDataOfRightTableView().value(0))->classId;
            loseTheAnswer();
            tapRight(picker);
            ASSERT_TRUE(settleUntil([&] { return network->answersCut() == 1 && top<ZVSetClassViewController>() == vc && vc->classArray().size() == 3; }));
            EXPECT_TRUE(told.contains(QStringLiteral("新增班级成功"))) << told.join(u',').toStdString();
            EXPECT_EQ(count(c.path), 1);
            server().withState([&](dev::DevState& s) { dev::DevSchoolStore(s).removeTeacherClass(QStringLiteral("10001"), added); });
        } else if (c.change == Change::SaveTextbook) {
            auto* add = openFirstTextbookAdd(true);
            ASSERT_NE(add, nullptr);
            chooseBook(add, 1);
            loseTheAnswer();
            h->tap(add->saveButton());
            ASSERT_TRUE(settleUntil([&] { return network->answersCut() == 1 && top<ZVSiftCourseAndTextbookViewController>() == sift; }));
            EXPECT_TRUE(told.contains(QStringLiteral("操作成功"))) << told.join(u',').toStdString();
            EXPECT_EQ(count(c.path), 1);
        } else if (c.change == Change::DeleteClass) {
            ZVSetClassViewController* vc = openClasses(QStringLiteral("teacher"), false);
            ASSERT_EQ(vc->classArray().size(), 2);
            const int removable = vc->classArray()[0]->isManager == u"1" ? 1 : 0;
            const QString removed = vc->classArray()[removable]->classId;
            loseTheAnswer();
            h->tap(static_cast<ZVClassListTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({removable, 0}))->delateButton());
            h->settle();
            ASSERT_TRUE(h->tapAlertAction(QStringLiteral("确定")));
            ASSERT_TRUE(settleUntil([&] { return network->answersCut() == 1 && vc->classArray().size() == 1; }));
            EXPECT_FALSE(classListed(vc, removed));
            EXPECT_TRUE(told.contains(QStringLiteral("删除班级成功"))) << told.join(u',').toStdString();
        } else if (c.change == Change::DeleteTextbook) {
            ZVUnansweredRequests::clear();
            auto* vc = qobject_cast<ZVSiftCourseAndTextbookViewController*>(
                ZVScreenRegistry::create(QStringLiteral("ZVSiftCourseAndTextbookViewController")));
            ASSERT_NE(vc, nullptr);
            openAs(QStringLiteral("teacher"), vc);
            ASSERT_TRUE(settleUntil([&] { return vc->arrayForRequestData().size() == 3; }));
            h->tap(static_cast<ZVSiftCourseAndTextbookTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({1, 0}))->editButton());
            h->settle();
            auto* edit = top<ZVAddOrEditCourseAndTextbookVC>();
            ASSERT_NE(edit, nullptr);
            loseTheAnswer();
            tapRight(edit);
            ASSERT_TRUE(h->tapAlertAction(QStringLiteral("确定")));
            ASSERT_TRUE(settleUntil([&] {
                return network->answersCut() == 1 && top<ZVSiftCourseAndTextbookViewController>() == vc && vc->arrayForRequestData().size() == 2;
            }));
            EXPECT_TRUE(told.contains(QStringLiteral("操作成功"))) << told.join(u',').toStdString();
        } else if (c.change == Change::MakeMain) {
            auto* vc = qobject_cast<ZVSiftCourseAndTextbookViewController*>(
                ZVScreenRegistry::create(QStringLiteral("ZVSiftCourseAndTextbookViewController")));
            ASSERT_NE(vc, nullptr);
            openAs(QStringLiteral("teacher"), vc);
            ASSERT_TRUE(settleUntil([&] { return vc->arrayForRequestData().size() == 2; }));
            const auto mainButton = [&](int r) {
                return static_cast<ZVSiftCourseAndTextbookTableViewCell*>(vc->mainTableView()->cellForRowAtIndexPath({r, 0}))->setMainCourseButton();
            };
            ASSERT_TRUE(mainButton(0)->isSelected());
            const QString made = vc->arrayForRequestData()[1]->bookId;
            loseTheAnswer();
            h->tap(mainButton(1));
            // The list read again shows the textbook the main one.
            ASSERT_TRUE(settleUntil([&] {
                const auto& books = vc->arrayForRequestData();
                return network->answersCut() == 1 && std::any_of(books.begin(), books.end(), [&](const auto& b) {
                           return b && b->bookId == made && b->isMain == u"1";
                       });
            }));
            EXPECT_TRUE(told.contains(QStringLiteral("设置主授课程成功"))) << told.join(u',').toStdString();
        } else {
            ZVSetClassViewController* vc = openClasses(QStringLiteral("newteacher"), true);
            loseTheAnswer();
            tapRight(vc);
            ASSERT_TRUE(settleUntil([&] { return network->answersCut() == 1 && roots == QList<int>{ZVRootTypeHome}; }));
            EXPECT_TRUE(told.contains(QStringLiteral("教师初始化成功"))) << told.join(u',').toStdString();
        }
        EXPECT_FALSE(told.contains(ZVError::unansweredChangeText()));
        EXPECT_EQ(ZVLostChanges::count(), 0);
        owned.reset();
        h->advance(5);
        roots.clear();
    }
}

} // namespace SetUpLostAnswersTest
