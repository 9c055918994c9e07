// The class picker against the local server: choosing single classes, whole grades and every
// class, the marks that follow, the choice handed back or dropped, the earlier choice shown
// again, and the failed list.
#include "Button.h"
#include "CloudTeachScreens.h"
#include "Label.h"
#include "NavigationItem.h"
#include "ZVSelectClassTableViewCell.h"
#include "ZVSelectClassViewController.h"

#include <gtest/gtest.h>

namespace ZVSelectClassViewControllerTest {

using cloudteachtest::CloudTeachTest;
using ui::IndexPath;

const QString kClasses = QStringLiteral("member/GetClasses");

// Builds one grade in the shape the class list answer uses; each class id is "id-" followed by the
// class name, so two classes get the same id only if they share a name.
QJsonObject grade(const char* name, std::initializer_list<const char*> classes)
{
    QJsonArray list;
    for (const char* c : classes)
        list.append(QJsonObject{{"classId", QStringLiteral("id-%1").arg(QLatin1String(c))}, {"className", QString::fromUtf8(c)}});
    return {{"gradeName", QString::fromUtf8(name)}, {"classes", list}};
}

// Two grades: 三年级 with 一班 and 二班, 四年级 with 一班.
const QJsonObject kTwoGrades{{"state", "1"}, {"grades", QJsonArray{grade("三年级", {"三一", "三二"}), grade("四年级", {"四一"})}}};

// Each open() pushes a fresh picker over a new plain root, and the handed* fields keep what the
// picker's callback last passed back.
class ClassPicker : public CloudTeachTest {
protected:
    void open(const QJsonObject& answer, QList<IndexPath> positions = {}, QStringList grades = {})
    {
        // The count is taken before queuing, so the wait below passes only once this open's own
        // request has been answered, not one from an earlier case or open.
        const int before = server().requestCount(kClasses);
        // Queued before the picker is pushed, so the request it makes for its list finds this
        // answer.
        server().queueAnswer(kClasses, answer);
        root = new ui::ViewController();
        openScreen(root);
        picker = new ZVSelectClassViewController();
        // The earlier choice is set before the push. Positions are (row, section) index paths, and
        // grades are section numbers written as strings.
        picker->arrayForIndexPathOfSelectData = positions;
        picker->arrayForSelectSection = grades;
        // The callback clears and refills the handed* fields, so they hold only the latest choice,
        // while calls counts every call.
        picker->selectClassIdBlock = [this](const QList<std::shared_ptr<ZVClassModel>>& classes, const QList<IndexPath>& p, const QStringList& g) {
            ++calls;
            handedClasses.clear();
            for (const auto& c : classes)
                handedClasses << c->className;
            handedPositions = p;
            handedGrades = g;
        };
        nav->pushViewController(picker, false);
        h->advance(0.5);
        // The half-second advance lets the push finish; the list itself comes only with the
        // server's answer.
        waitFor([&] { return answeredSince(kClasses, before); });
    }
    // The helper takes section first, but IndexPath is built row first.
    void tapRow(int section, int row) { h->tap(picker->mainTableView()->cellForRowAtIndexPath({row, section})); }
    void tapGrade(int section)
    {
        // Grade buttons are found by the tag gradeTag gives their section, not by their place in
        // the table.
        h->tap(picker->mainTableView()->viewWithTag(ZVSelectClassViewController::gradeTag(section)));
        h->advance(0.3);
    }
    void tapAll()
    {
        h->tap(picker->allClassButton());
        h->advance(0.3);
    }
    bool rowMarked(int section, int row)
    {
        auto* cell = qobject_cast<ZVSelectClassTableViewCell*>(picker->mainTableView()->cellForRowAtIndexPath({row, section}));
        // A row with no cell on screen counts as unmarked.
        return cell && cell->selectButton()->isSelected();
    }
    bool gradeMarked(int section)
    {
        auto* button = qobject_cast<ui::Button*>(picker->mainTableView()->viewWithTag(ZVSelectClassViewController::gradeTag(section)));
        return button && button->isSelected();
    }

    ui::ViewController* root = nullptr;
    ZVSelectClassViewController* picker = nullptr;
    int calls = 0;
    QStringList handedClasses;
    QList<IndexPath> handedPositions;
    QStringList handedGrades;
};

TEST_F(ClassPicker, ClassesGradesAndAllClassesFollowEachOther)
{
    struct Step {
        char kind;  // 'r' a class row, 'g' a grade's button, 'a' the all-classes button
        int section;
        int row;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QList<IndexPath> positions;
        QStringList grades;
        bool all;
    };
    // Positions are listed in the order they were chosen. For example, in the third case the first
    // three taps choose every class; tapping row 0 of section 0 again removes (0,0), which leaves
    // {(1,0),(0,1)} and only grade "1" full, so the all-classes button turns off.
    const Case cases[] = {
        {"a grade chosen class by class", {{'r', 0, 0}, {'r', 0, 1}}, {{0, 0}, {1, 0}}, {"0"}, false},
        {"every class one by one", {{'r', 0, 0}, {'r', 0, 1}, {'r', 1, 0}}, {{0, 0}, {1, 0}, {0, 1}}, {"0", "1"}, true},
        {"one class of a full grade dropped", {{'r', 0, 0}, {'r', 0, 1}, {'r', 1, 0}, {'r', 0, 0}}, {{1, 0}, {0, 1}}, {"1"}, false},
        {"a grade adds only its missing classes", {{'r', 0, 1}, {'g', 0, 0}}, {{1, 0}, {0, 0}}, {"0"}, false},
        {"a grade dropped drops its classes", {{'r', 1, 0}, {'g', 0, 0}, {'g', 0, 0}}, {{0, 1}}, {"1"}, false},
        {"all classes keep a full grade once", {{'r', 1, 0}, {'a', 0, 0}}, {{0, 1}, {0, 0}, {1, 0}}, {"1", "0"}, true},
        {"all classes twice choose nothing", {{'a', 0, 0}, {'a', 0, 0}}, {}, {}, false},
        {"both grades choose all classes", {{'g', 1, 0}, {'g', 0, 0}}, {{0, 1}, {0, 0}, {1, 0}}, {"1", "0"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case opens a new picker, so no marks carry over from the case before.
        open(kTwoGrades);
        for (const Step& s : c.steps) {
            if (s.kind == 'r')
                tapRow(s.section, s.row);
            else if (s.kind == 'g')
                tapGrade(s.section);
            else
                tapAll();
        }
        // QList equality checks order too, so a picker that kept the right classes in another
        // order fails here.
        EXPECT_EQ(picker->arrayForIndexPathOfSelectData, c.positions);
        EXPECT_EQ(picker->arrayForSelectSection, c.grades);
        EXPECT_EQ(picker->allClassButton()->isSelected(), c.all);
        for (int section = 0; section < 2; ++section) {
            EXPECT_EQ(gradeMarked(section), c.grades.contains(QString::number(section))) << section;
            // Section 0 has two rows and section 1 has one, as in kTwoGrades.
            for (int row = 0; row < (section ? 1 : 2); ++row)
                EXPECT_EQ(rowMarked(section, row), c.positions.contains(IndexPath(row, section))) << section << row;
        }
    }
}

TEST_F(ClassPicker, TheListShowsGradesAndClassesWithTheEarlierChoice)
{
    // The earlier choice is row 1 of section 0, which is 三二, and no grade is given.
    open(kTwoGrades, {{1, 0}}, {});
    EXPECT_EQ(picker->title(), QStringLiteral("选择班级"));
    EXPECT_EQ(server().lastRequest(kClasses).keys.value("isGetAllClass").toString(), QStringLiteral("0"));
    EXPECT_TRUE(h->hasText(QStringLiteral("三年级")));
    EXPECT_TRUE(h->hasText(QStringLiteral("四一")));
    auto* cell = qobject_cast<ZVSelectClassTableViewCell*>(picker->mainTableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->classNameLabel()->text(), QStringLiteral("三二"));
    EXPECT_EQ(cell->selectButton()->tag(), 1001);
    EXPECT_TRUE(cell->selectButton()->isSelected());
    EXPECT_FALSE(rowMarked(0, 0));
    EXPECT_EQ(picker->mainTableView()->cellForRowAtIndexPath({0, 1})->frame().height(), 52);
    EXPECT_FALSE(picker->allClassButton()->isSelected());
    h->advance(0.5);
    h->screenshot(QStringLiteral("cloudteach_select_class"));
}

TEST_F(ClassPicker, ConfirmHandsTheChoiceBackInItsOrderAndCancelHandsNothing)
{
    open(kTwoGrades);
    tapRow(1, 0);
    tapRow(0, 1);
    h->tapBarItem(picker->navigationItem()->rightBarButtonItem());
    h->advance(0.5);
    EXPECT_EQ(calls, 1);
    // Choices come back in the order they were tapped. Grade "1" is full because 四年级 has only 四一,
    // while 三年级 still lacks 三一.
    EXPECT_EQ(handedClasses, (QStringList{"四一", "三二"}));
    EXPECT_EQ(handedPositions, (QList<IndexPath>{{0, 1}, {1, 0}}));
    EXPECT_EQ(handedGrades, (QStringList{"1"}));
    EXPECT_EQ(nav->topViewController(), root);

    // calls is not reset between opens, so a cancel that called back would make it 2.
    open(kTwoGrades);
    tapRow(0, 0);
    h->tapBarItem(picker->navigationItem()->leftBarButtonItem());
    h->advance(0.5);
    EXPECT_EQ(calls, 1) << "cancel hands nothing back";
    EXPECT_EQ(nav->topViewController(), root);

    // An opener that wants nothing back still gets the picker closed.
    open(kTwoGrades);
    // Cleared after open(), so confirming runs with no callback at all.
    picker->selectClassIdBlock = nullptr;
    tapRow(0, 0);
    h->tapBarItem(picker->navigationItem()->rightBarButtonItem());
    h->advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(ClassPicker, NoGradesMeansEveryGradeIsChosenAndFailuresLeaveAnEmptyList)
{
    open({{"state", "1"}, {"grades", QJsonArray()}});
    // With no grades listed, there is no class left unchosen, and the all-classes button shows
    // marked.
    EXPECT_TRUE(picker->allClassButton()->isSelected());

    struct Case {
        QJsonObject answer;  // empty: a dropped connection
        const char16_t* shown;
    };
    const Case cases[] = {{{{"state", "0"}, {"message", ""}}, u"加载失败"}, {{{"state", "0"}, {"message", "请先设置班级"}}, u"请先设置班级"}, {{}, u"网络异常"}};
    for (const Case& c : cases) {
        // In the dropped case, the fault is queued before open() queues its own answer.
        if (c.answer.isEmpty()) {
            server().queueFault(kClasses, dev::Fault::Drop);
            open({{"state", "1"}, {"grades", QJsonArray()}}, {{0, 0}}, {"0"});
        } else {
            open(c.answer, {{0, 0}}, {"0"});
        }
        // An empty refusal message is shown as 加载失败, a message that is not empty is shown as it
        // is, and a dropped connection shows 网络异常.
        EXPECT_EQ(h->hudText(), QString::fromUtf16(c.shown));
        EXPECT_EQ(picker->mainTableView()->numberOfSections(), 0);
        // The kept choice refers to nothing listed now: confirming hands back nothing.
        h->tapBarItem(picker->navigationItem()->rightBarButtonItem());
        h->advance(0.5);
        EXPECT_TRUE(handedClasses.isEmpty());
        EXPECT_TRUE(handedPositions.isEmpty());
        EXPECT_TRUE(handedGrades.isEmpty());
        // Only calls is reset here; the handed* fields change only when the callback runs.
        calls = 0;
    }
}

TEST_F(ClassPicker, PositionsAShorterListCannotHoldAreDropped)
{
    // The list has a single class. Position (0,0) fits it, while (1,0) names a missing row and
    // (0,3) a missing section, and grade "3" names a missing section, so all three are dropped.
    open({{"state", "1"}, {"grades", QJsonArray{grade("三年级", {"三一"})}}}, {{0, 0}, {1, 0}, {0, 3}}, {"0", "3"});
    EXPECT_EQ(picker->arrayForIndexPathOfSelectData, (QList<IndexPath>{{0, 0}}));
    EXPECT_EQ(picker->arrayForSelectSection, (QStringList{"0"}));
    // The one class left chosen is every class listed, so the all-classes button is marked.
    EXPECT_TRUE(picker->allClassButton()->isSelected());
    h->tapBarItem(picker->navigationItem()->rightBarButtonItem());
    h->advance(0.5);
    EXPECT_EQ(handedClasses, (QStringList{"三一"}));
}

} // namespace ZVSelectClassViewControllerTest
