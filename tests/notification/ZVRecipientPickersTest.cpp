// The recipient pickers: classes by grade, colleagues by group, and colleagues by name; what
// they ask the server, their marks, and what they hand back.
#include "BarButtonItem.h"
#include "Button.h"
#include "ComposeTest.h"
#include "ContrastSupport.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "TextField.h"
#include "Window.h"
#include "ZVChooseParentsTableViewCell.h"
#include "ZVSearchViewController.h"
#include "ZVHUD.h"
#include "ZVSendMessageViewController.h"
#include "ZVSendNotParentsViewController.h"
#include "ZVSendTeacherTableViewCell.h"
#include "ZVSendTeacherUserCellTableViewCell.h"
#include "ZVSendTeacherViewController.h"
#include "getClassId.h"

namespace ZVRecipientPickersTest {

using namespace notificationtest;

// ClassHandBack counts getID calls and keeps the arguments of the last call.
struct ClassHandBack : getClassId {
    void getID(const QStringList& i, const QList<std::shared_ptr<ZVGradeModel>>& all, const QStringList& n, bool s) override
    {
        ++calls;
        ids = i;
        grades = all;
        names = n;
        isSelect = s;
    }
    int calls = 0;
    QStringList ids, names;
    QList<std::shared_ptr<ZVGradeModel>> grades;
    bool isSelect = false;
};

// TeacherHandBack counts changeTeacherId calls and keeps the arguments of the last call.
struct TeacherHandBack : changeTeacherIdDelegate {
    void changeTeacherId(const QStringList& i, const QList<std::shared_ptr<ZVGetGraderGroupArrModel>>& all,
                         const QStringList& n) override
    {
        ++calls;
        ids = i;
        groups = all;
        names = n;
    }
    int calls = 0;
    QStringList ids, names;
    QList<std::shared_ptr<ZVGetGraderGroupArrModel>> groups;
};

// RelativeHandBack keeps every id list it is handed, in order.
struct RelativeHandBack : changeRelativeIdDelegate {
    void changeRelative(const QStringList& ids) override { calls.append(ids); }
    QList<QStringList> calls;
};

// Two grades whose classes share a name.
QJsonObject twoGrades()
{
    // The class name "一班" appears in both grades (c1 and c3), so the tests can tell that names
    // follow their ids.
    auto cls = [](const char* id, const char* name) { return QJsonObject{{"classId", id}, {"className", name}}; };
    return {{"state", "1"},
            {"grades", QJsonArray{QJsonObject{{"gradeId", "3"}, {"gradeName", "三年级"}, {"classes", QJsonArray{cls("c1", "一班"), cls("c2", "二班")}}},
                                  QJsonObject{{"gradeId", "4"}, {"gradeName", "四年级"}, {"classes", QJsonArray{cls("c3", "一班")}}}}}};
}

class Pickers : public ComposeTest {
protected:
    // An empty back list makes the picker load its classes from the server. A handed-back list is
    // shown without a request (668). show pushes the picker and returns it.
    ZVSendNotParentsViewController* classPicker(const QString& title, const QList<std::shared_ptr<ZVGradeModel>>& back = {})
    {
        auto* picker = new ZVSendNotParentsViewController();
        picker->setTitleString(title);
        picker->setDelegate(&classes);
        picker->setBackArr(back);
        return show(picker);
    }
    void tapRow(ui::TableView* table, int row, int section = 0)
    {
        // Taps the cell at that index and lets the UI settle.
        ASSERT_TRUE(h.tap(table->cellForRowAtIndexPath({row, section})));
        h.settle();
    }
    // A grade counts as marked only when both its model flag and its header button say so.
    bool marked(ZVSendNotParentsViewController* p, int grade) { return p->gradeArr()[grade]->gradeSelect && p->gradeButton(grade)->isSelected(); }
    ClassHandBack classes;
    TeacherHandBack teachers;
};

TEST_F(Pickers, ClassPickerMarksFollowTheRowsGradesAndAllClassesAndDoneHandsBackPairs)
{
    server().queueAnswer("member/GetClasses", twoGrades());
    auto* p = classPicker(QStringLiteral("选择家长"));
    waitFor("member/GetClasses");
    // The classes request carries isGetAllClass "0" along with the user id and the current token.
    EXPECT_EQ(last("member/GetClasses"),
              (QJsonObject{{"userId", "10001"}, {"token", ZVCommonVariable::sharedZVCommonVariable().token()}, {"isGetAllClass", "0"}}));
    EXPECT_EQ(p->title(), QStringLiteral("选择家长"));
    // The parents' hint bar is shown under the 选择家长 title. Under 选择班级 it is hidden (660).
    EXPECT_TRUE(p->hintView()->isVisibleOnScreen());
    EXPECT_TRUE(h.hasText(QStringLiteral("提示：通知会发送给对应班级的学生家长!")));
    h.advance(0.5);
    h.screenshot(QStringLiteral("notification-class-picker"));

    // "所有班级" twice: everything picked, then nothing picked and no mark left.
    ASSERT_TRUE(h.tap(p->chooseAllButton()));
    h.settle();
    // Tapping 所有班级 picks every class id in grade order.
    EXPECT_EQ(p->gradeAndClassIDArr(), QStringList({"c1", "c2", "c3"}));
    // The names list keeps one entry per id, including the duplicate "一班".
    EXPECT_EQ(p->seclectClassName(), QStringList({"一班", "二班", "一班"})) << "each id keeps its own name";
    EXPECT_TRUE(marked(p, 0) && marked(p, 1));
    ASSERT_TRUE(h.tap(p->chooseAllButton()));
    h.settle();
    EXPECT_TRUE(p->gradeAndClassIDArr().isEmpty());
    EXPECT_TRUE(p->seclectClassName().isEmpty());
    // The second tap clears the 所有班级 mark along with every grade and class flag.
    EXPECT_FALSE(p->chooseAllButton()->isSelected());
    for (int g = 0; g < 2; ++g) {
        EXPECT_FALSE(p->gradeArr()[g]->gradeSelect);
        for (const auto& cls : p->gradeArr()[g]->classes)
            EXPECT_FALSE(cls->select);
    }

    // Rows and headers.
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList ids;
        bool grade0, grade1, all;
    };
    const Step steps[] = {
        {"first class of a grade", [&] { tapRow(p->tableView(), 0); }, {"c1"}, false, false, false},
        {"last class of the grade", [&] { tapRow(p->tableView(), 1); }, {"c1", "c2"}, true, false, false},
        {"the other grade's header", [&] { ASSERT_TRUE(h.tap(p->gradeButton(1))); h.settle(); }, {"c1", "c2", "c3"}, true, true, true},
        {"unpicking a class", [&] { tapRow(p->tableView(), 0); }, {"c2", "c3"}, false, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(p->gradeAndClassIDArr(), s.ids);
        EXPECT_EQ(marked(p, 0), s.grade0);
        EXPECT_EQ(marked(p, 1), s.grade1);
        EXPECT_EQ(p->chooseAllButton()->isSelected(), s.all);
    }
    // Waits until GetUsersByClass has been asked three times. The two requests for c1 come from
    // picking and from unpicking it.
    waitFor("member/GetUsersByClass", 3);
    // The three requests travel on their own connections and may reach the server in any order.
    int askedForC1 = 0;
    for (const auto& r : server().requests(QStringLiteral("member/GetUsersByClass")))
        askedForC1 += r.keys.value(QStringLiteral("classId")).toString() == QStringLiteral("c1");
    EXPECT_EQ(askedForC1, 2) << "an unpicking tap asks too";

    // 完成 hands the picks back through the delegate and returns to the root.
    ASSERT_TRUE(h.tapBarItem(p->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(classes.calls, 1);
    EXPECT_EQ(classes.ids, QStringList({"c2", "c3"}));
    EXPECT_EQ(classes.names, QStringList({"二班", "一班"}));
    // isSelect is false because the last step cleared 所有班级.
    EXPECT_FALSE(classes.isSelect);
    // The hand-back also carries the full list of both grades.
    ASSERT_EQ(classes.grades.size(), 2);
}

// The grades the school answers: `withClasses` of them hold a class each, the others none.
QJsonObject grades(int withClasses, int without)
{
    // grades builds grade ids 0, 1, … with class ids k0, k1, …. Only the first withClasses grades
    // get a class.
    QJsonArray list;
    for (int g = 0; g < withClasses + without; ++g) {
        QJsonArray classes;
        if (g < withClasses)
            classes.append(QJsonObject{{"classId", QStringLiteral("k%1").arg(g)}, {"className", QStringLiteral("%1班").arg(g)}});
        list.append(QJsonObject{{"gradeId", QString::number(g)}, {"gradeName", QStringLiteral("%1年级").arg(g)}, {"classes", classes}});
    }
    return {{"state", "1"}, {"grades", list}};
}

// "所有班级" is marked exactly when every grade is, and never while there is no class to send to
// (a list the school failed, refused or answered empty), whatever the teacher taps; "完成" hands
// that mark back.
TEST_F(Pickers, AllClassesIsMarkedExactlyWhenEveryGradeIsAndNeverWithoutClasses)
{
    // A tap is either 所有班级 or the header of grade 0 or grade 1.
    enum Tap { All, Header0, Header1 };
    struct Case {
        const char* name;
        std::function<void()> answer;
        QList<Tap> taps;
        bool all;
        QStringList ids;
    };
    // Wraps an answer in a closure that queues it, so each case can set up its own load.
    const auto answers = [this](const QJsonObject& a) { return [this, a] { server().queueAnswer("member/GetClasses", a); }; };
    const QList<Case> cases{
        {"the school away", [this] { server().queueFault("member/GetClasses", dev::Fault::Http500); }, {All}, false, {}},
        {"the load refused", [this] { server().queueFault("member/GetClasses", dev::Fault::Refusal); }, {All}, false, {}},
        {"no grades", answers(grades(0, 0)), {All}, false, {}},
        {"grades without classes, 所有班级", answers(grades(0, 2)), {All}, false, {}},
        {"grades without classes, every grade", answers(grades(0, 2)), {Header0, Header1}, false, {}},
        {"every class through 所有班级", answers(grades(2, 0)), {All}, true, {"k0", "k1"}},
        {"every grade through its header", answers(grades(2, 0)), {Header0, Header1}, true, {"k0", "k1"}},
        {"one grade of two", answers(grades(2, 0)), {Header1}, false, {"k1"}},
        {"所有班级 twice", answers(grades(2, 0)), {All, All}, false, {}},
        {"every grade, all then one again", answers(grades(2, 0)), {All, Header0}, false, {"k1"}},
        {"a grade without classes beside one with", answers(grades(1, 1)), {All}, true, {"k0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the shared hand-back so each case counts its own call.
        classes.calls = 0;
        classes.isSelect = false;
        classes.ids.clear();
        // Takes the count first so that answeredSince waits for this case's own answer.
        const int before = server().requestCount("member/GetClasses");
        c.answer();
        auto* p = classPicker(QStringLiteral("选择家长"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(QStringLiteral("member/GetClasses"), before); }));
        // Waits out the longest toast so a failure toast does not cover the taps.
        h.advance(ZVHUD::maximumToastDuration + 1);
        EXPECT_FALSE(p->chooseAllButton()->isSelected()) << "nothing picked yet";
        for (const Tap tap : c.taps) {
            ASSERT_TRUE(h.tap(tap == All ? p->chooseAllButton() : p->gradeButton(tap == Header0 ? 0 : 1)));
            h.settle();
        }
        EXPECT_EQ(p->chooseAllButton()->isSelected(), c.all);
        EXPECT_EQ(p->gradeAndClassIDArr(), c.ids);
        ASSERT_TRUE(h.tapBarItem(p->navigationItem()->rightBarButtonItem()));
        h.advance(0.5);
        EXPECT_EQ(classes.calls, 1);
        // The mark handed back equals the 所有班级 mark on screen.
        EXPECT_EQ(classes.isSelect, c.all);
        EXPECT_EQ(classes.ids, c.ids);
    }
}

// The school away when the composer's picker opens: 所有班级 tapped over no classes gives 接收对象 0
// and no mark, and the picker opened again with the school back shows its classes unmarked.
TEST_F(Pickers, AllClassesTappedOverAFailedLoadIsNotMarkedWhenThePickerOpensAgain)
{
    // This composer, with type "2", opens the class picker when view1 is tapped (590).
    auto* composer = new ZVSendMessageViewController();
    composer->setTitleNotification(QStringLiteral("通知家长"));
    composer->setType(QStringLiteral("2"));
    show(composer);
    // openPicker taps view1, waits for this open's GetClasses answer, then waits past any toast.
    const auto openPicker = [&] {
        const int before = server().requestCount("member/GetClasses");
        EXPECT_TRUE(h.tap(composer->view1()));
        h.advance(0.5);
        auto* picker = qobject_cast<ZVSendNotParentsViewController*>(nav->topViewController());
        EXPECT_TRUE(zvtest::waitUntil([&] { return answeredSince(QStringLiteral("member/GetClasses"), before); }));
        h.advance(ZVHUD::maximumToastDuration + 1);
        return picker;
    };

    server().queueFault("member/GetClasses", dev::Fault::Http500);
    ZVSendNotParentsViewController* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(h.tap(picker->chooseAllButton()));
    h.settle();
    EXPECT_FALSE(picker->chooseAllButton()->isSelected());
    ASSERT_TRUE(h.tapBarItem(picker->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    ASSERT_EQ(nav->topViewController(), composer);
    // With nothing picked the composer's recipient count reads "0" and it holds no all-classes
    // mark.
    EXPECT_EQ(composer->countLabel()->text(), QStringLiteral("0"));
    EXPECT_FALSE(composer->isSelect());

    // No fault is queued this time, so the load yields grades (610). Nothing is picked despite the
    // earlier 所有班级 tap.
    picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_FALSE(picker->gradeArr().isEmpty());
    EXPECT_FALSE(picker->chooseAllButton()->isSelected());
    EXPECT_TRUE(picker->gradeAndClassIDArr().isEmpty());
}

// The class picker of 发给学生: an empty circle is seen at a glance on white and on the grades'
// grey (3:1, what a control's outline needs), as drawn.
TEST_F(Pickers, EmptyCirclesOfTheClassPickerStandOutFromTheirBackground)
{
    server().queueAnswer("member/GetClasses", twoGrades());
    auto* p = classPicker(QStringLiteral("选择班级"));
    waitFor("member/GetClasses");
    h.advance(0.5);
    auto* row = qobject_cast<ZVChooseParentsTableViewCell*>(p->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    // The whole window is grabbed once, and each circle is measured in that image.
    const QImage shot = h.window()->grab().toImage();
    // Each unpicked circle is paired with what lies behind it: 所有班级 on white, the grade header on
    // #f8f8f8 grey, and the row's button on white.
    const std::pair<ui::Button*, QColor> circles[] = {{p->chooseAllButton(), QColor(Qt::white)},
                                                      {p->gradeButton(0), QColor(0xf8, 0xf8, 0xf8)},
                                                      {row->chooseButton(), QColor(Qt::white)}};
    for (const auto& [circle, behind] : circles) {
        ASSERT_NE(circle, nullptr);
        EXPECT_FALSE(circle->isSelected());
        // strongestContrast must reach at least 3.0 inside the circle's window frame.
        EXPECT_GE(zvtest::strongestContrast(shot, circle->frameInWindow(), behind), 3.0);
    }
}

// The hint bar closes with a cross, not with the bin the delete buttons of the notifications
// show, and its tap takes the hint away.
TEST_F(Pickers, TheHintBarClosesWithACrossNotABin)
{
    server().queueAnswer("member/GetClasses", twoGrades());
    auto* p = classPicker(QStringLiteral("选择家长"));
    waitFor("member/GetClasses");
    const QImage close = p->closeButton()->currentImage().qimage();
    ASSERT_FALSE(close.isNull());
    const QImage bin = ui::Image::named(QStringLiteral("notificationCenter_image_delete-1")).qimage();
    // Both images have the same size, so masks that differ mean the shapes differ.
    ASSERT_EQ(close.size(), bin.size());
    EXPECT_NE(close.createAlphaMask(), bin.createAlphaMask());
    ASSERT_TRUE(h.tap(p->closeButton()));
    h.advance(0.5);
    // Tapping the cross hides the hint bar.
    EXPECT_FALSE(p->hintView()->isVisibleOnScreen());
}

// Opened again with the list it handed back, the picker shows those picks; leaving it by the back
// button hands nothing back and leaves that list as it was.
TEST_F(Pickers, ClassPickerRestoresTheLastPicksAndTheBackButtonChangesNothing)
{
    server().queueAnswer("member/GetClasses", twoGrades());
    auto* first = classPicker(QStringLiteral("选择班级"));
    waitFor("member/GetClasses");
    // Under 选择班级 there is no hint bar, so the table starts at y 0.
    EXPECT_FALSE(first->hintView()->isVisibleOnScreen()) << "students' picker has no hint about parents";
    EXPECT_EQ(first->tableView()->frame().y(), 0);
    // Row 1 is c2. 完成 then hands back the grades with c2 picked.
    tapRow(first->tableView(), 1);
    ASSERT_TRUE(h.tapBarItem(first->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    // The list handed back shares its grade models. The checks from 678 show that the reopened
    // picker's taps do not reach them when it is left by back.
    const auto handedBack = classes.grades;

    auto* again = classPicker(QStringLiteral("选择班级"), handedBack);
    // The reopened picker makes no second GetClasses request.
    EXPECT_EQ(server().requestCount("member/GetClasses"), 1) << "a handed-back list is not asked for again";
    EXPECT_EQ(again->gradeAndClassIDArr(), QStringList{"c2"});
    EXPECT_EQ(again->seclectClassName(), QStringList{"二班"});
    // The header of grade 1 and then c1 complete every class, so 所有班级 is marked.
    ASSERT_TRUE(h.tap(again->gradeButton(1)));
    tapRow(again->tableView(), 0);
    EXPECT_TRUE(again->chooseAllButton()->isSelected());
    // Waits until GetUsersByClass has been asked twice in all before leaving.
    waitFor("member/GetUsersByClass", 2);
    // Back hands nothing back, so the call count stays at 1.
    ASSERT_TRUE(h.tapBack(nav));
    h.advance(0.5);
    EXPECT_EQ(classes.calls, 1);
    EXPECT_TRUE(handedBack[0]->classes[1]->select);
    EXPECT_FALSE(handedBack[0]->classes[0]->select);
    EXPECT_FALSE(handedBack[1]->gradeSelect);
    EXPECT_FALSE(handedBack[1]->classes[0]->select);
}

TEST_F(Pickers, ColleaguePickerPicksEachColleagueOnceThroughGroupsAndTheMemberPanel)
{
    auto* p = new ZVSendTeacherViewController();
    p->setDelegate(&teachers);
    show(p);
    waitFor("member/GetGroups");
    // The groups request carries type "3" with an empty duty and an empty groupId.
    EXPECT_EQ(last("member/GetGroups"), (QJsonObject{{"userId", "10001"},
                                                     {"duty", ""},
                                                     {"groupId", ""},
                                                     {"type", "3"},
                                                     {"token", ZVCommonVariable::sharedZVCommonVariable().token()}}));
    // The test data has five groups.
    ASSERT_EQ(p->groupArr().size(), 5);
    EXPECT_EQ(p->title(), QStringLiteral("选择同事"));
    // mark taps a group's choose button, not the row itself. A row tap opens the member panel
    // instead (716).
    auto mark = [&](int row) {
        auto* cell = qobject_cast<ZVSendTeacherTableViewCell*>(p->tableView()->cellForRowAtIndexPath({row, 0}));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(h.tap(cell->chooseButton()));
        h.settle();
    };
    // 语文教研组 (王老师, 周建国) and 学校办公室 (周建国) share a colleague.
    mark(0);
    // Group 0 holds 10001 and 10006.
    EXPECT_EQ(p->userIdArr(), QStringList({"10001", "10006"}));
    mark(4);
    // Group 4 also holds 10006, so marking it adds no duplicate.
    EXPECT_EQ(p->userIdArr(), QStringList({"10001", "10006"})) << "picked once";
    mark(4);
    // Unmarking group 4 keeps 10006, because group 0 still holds them.
    EXPECT_EQ(p->userIdArr(), QStringList({"10001", "10006"})) << "still marked through the other group";
    EXPECT_EQ(p->teacherNameArr(), QStringList({"王老师", "周建国"}));
    // Unmarking group 0 clears both ids and both names.
    mark(0);
    EXPECT_TRUE(p->userIdArr().isEmpty());
    EXPECT_TRUE(p->teacherNameArr().isEmpty());

    // 数学教研组's panel: its one member picked there marks the group.
    tapRow(p->tableView(), 1);
    ASSERT_NE(p->userTableView(), nullptr);
    // The group table ignores touches while the panel is open.
    EXPECT_FALSE(p->tableView()->isUserInteractionEnabled());
    h.advance(ZVSendTeacherViewController::kSlideDuration + 0.2);
    // Once the slide has finished, the panel sits at x 50 over a grey overlay at half opacity.
    EXPECT_EQ(p->userTableView()->frame().x(), 50);
    EXPECT_DOUBLE_EQ(p->grayView()->alpha(), 0.5);
    tapRow(p->userTableView(), 0);
    // Picking the group's only member selects the panel's choose-all and marks the group.
    EXPECT_TRUE(p->headButton()->isSelected());
    EXPECT_TRUE(p->groupArr()[1]->select);
    h.screenshot(QStringLiteral("notification-colleague-panel"));
    // The panel's sure button slides it off to x 320 and makes the group table touchable again.
    ASSERT_TRUE(h.tap(p->panelSureButton()));
    h.advance(ZVSendTeacherViewController::kSlideDuration + 0.2);
    EXPECT_EQ(p->userTableView()->frame().x(), 320);
    EXPECT_TRUE(p->tableView()->isUserInteractionEnabled());
    auto* groupCell = qobject_cast<ZVSendTeacherTableViewCell*>(p->tableView()->cellForRowAtIndexPath({1, 0}));
    EXPECT_TRUE(groupCell->chooseButton()->isSelected());

    ASSERT_TRUE(h.tapBarItem(p->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(teachers.calls, 1);
    // Only 陈静 of the panel's group is handed back, together with all five groups.
    EXPECT_EQ(teachers.ids, QStringList{"10002"});
    EXPECT_EQ(teachers.names, QStringList{"陈静"});
    EXPECT_EQ(teachers.groups.size(), 5);
}

// In 选择同事 a colleague's mark and the panel's choose-all carry the groups' mark: the same ring,
// empty, and the same ring with its tick once chosen.
TEST_F(Pickers, TheColleaguePanelsMarksLookLikeTheGroupsMarks)
{
    auto* p = new ZVSendTeacherViewController();
    p->setDelegate(&teachers);
    show(p);
    waitFor("member/GetGroups");
    // look renders the button itself. A missing button fails the check and returns an empty image.
    const auto look = [](ui::Button* mark) {
        EXPECT_NE(mark, nullptr);
        return mark ? mark->QWidget::grab().toImage() : QImage();
    };
    const auto groupMark = [&](int row) {
        auto* cell = qobject_cast<ZVSendTeacherTableViewCell*>(p->tableView()->cellForRowAtIndexPath({row, 0}));
        return cell ? cell->chooseButton() : nullptr;
    };
    const QImage emptyGroup = look(groupMark(1));
    // 数学教研组: one colleague.
    tapRow(p->tableView(), 1);
    ASSERT_NE(p->userTableView(), nullptr);
    h.advance(ZVSendTeacherViewController::kSlideDuration + 0.2);
    auto* member = qobject_cast<ZVSendTeacherUserCellTableViewCell*>(p->userTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(member, nullptr);
    // An unpicked member mark and the panel's choose-all look the same as an unpicked group mark.
    EXPECT_EQ(look(member->chooseButton()), emptyGroup);
    EXPECT_EQ(look(p->headButton()), emptyGroup);
    tapRow(p->userTableView(), 0);
    ASSERT_TRUE(member->chooseButton()->isSelected());
    ASSERT_TRUE(p->headButton()->isSelected());
    const QImage chosenMember = look(member->chooseButton());
    const QImage chosenHead = look(p->headButton());
    ASSERT_TRUE(h.tap(p->panelSureButton()));
    h.advance(ZVSendTeacherViewController::kSlideDuration + 0.2);
    ASSERT_TRUE(groupMark(1) && groupMark(1)->isSelected());
    const QImage chosenGroup = look(groupMark(1));
    // Once chosen, the group mark differs from its empty look, and all three chosen marks are
    // pixel-identical.
    EXPECT_NE(chosenGroup, emptyGroup);
    EXPECT_EQ(chosenMember, chosenGroup);
    EXPECT_EQ(chosenHead, chosenGroup);
}

// A colleague who never chose a picture shows the default head in the group's panel, where
// one with a picture shows theirs.
TEST_F(Pickers, AColleagueWithoutAPictureShowsTheDefaultHead)
{
    auto* p = new ZVSendTeacherViewController();
    p->setDelegate(&teachers);
    show(p);
    waitFor("member/GetGroups");
    // 三年级组: 王老师 has a picture, the others none.
    const int group = 3;
    ASSERT_EQ(p->groupArr()[group]->groupName, QStringLiteral("三年级组"));
    tapRow(p->tableView(), group);
    ASSERT_NE(p->userTableView(), nullptr);
    h.advance(ZVSendTeacherViewController::kSlideDuration + 0.2);
    // Waits until the panel lists at least two members.
    ASSERT_TRUE(zvtest::waitUntil([&] { return p->userTableView()->numberOfRowsInSection(0) >= 2; }));
    h.advance(0.5);
    const QImage head = ui::Image::named(QStringLiteral("menu_role_header_default")).qimage();
    const auto users = p->groupArr()[group]->users;
    int without = 0;
    for (int row = 0; row < users.size(); ++row) {
        SCOPED_TRACE(users[row]->userName.toStdString());
        auto* cell = qobject_cast<ZVSendTeacherUserCellTableViewCell*>(p->userTableView()->cellForRowAtIndexPath({row, 0}));
        ASSERT_NE(cell, nullptr);
        // A member with an empty userHead shows the default head. Otherwise the test waits for a
        // loaded picture that differs from the default.
        if (users[row]->userHead.isEmpty()) {
            ++without;
            EXPECT_EQ(cell->avatarImageView()->image().qimage(), head);
        } else {
            EXPECT_TRUE(zvtest::waitUntil([&] {
                h.advance(0.1);
                return !cell->avatarImageView()->image().isNull() && cell->avatarImageView()->image().qimage() != head;
            }));
        }
    }
    // At least one member had no picture, so the default-head branch ran.
    EXPECT_GT(without, 0);
    h.screenshot(QStringLiteral("notification-colleague-panel-heads"));
}

TEST_F(Pickers, NameSearchAsksByLowerCaseUserIdAndHandsBackTheTickedColleagues)
{
    RelativeHandBack back;
    auto* search = new ZVSearchViewController();
    // The strong reference keeps the search screen alive, so it can still be read at 841 after it
    // has left.
    ui::Strong<ZVSearchViewController> keep(search);
    search->setDelegate(&back);
    show(search);
    // The right button reads 取消 until a colleague is ticked, then 完成 (835).
    EXPECT_EQ(search->rightButton()->currentTitle(), QStringLiteral("取消"));
    h.typeText(search->searchBar(), QStringLiteral("陈"));
    h.pressReturn(search->searchBar());
    waitFor("member/SearchUserByName");
    // The search is keyed by a lower-case userid, the typed name, and searchtype "1".
    EXPECT_EQ(last("member/SearchUserByName"), (QJsonObject{{"userid", "10001"},
                                                            {"username", "陈"},
                                                            {"searchtype", "1"},
                                                            {"token", ZVCommonVariable::sharedZVCommonVariable().token()}}));
    ASSERT_EQ(search->userArr().size(), 1);
    tapRow(search->tableView(), 0);
    EXPECT_EQ(search->rightButton()->currentTitle(), QStringLiteral("完成"));
    h.screenshot(QStringLiteral("notification-name-search"));
    ASSERT_TRUE(h.tap(search->rightButton()));
    h.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
    // 完成 hands back the ticked colleague, 10002, in one call.
    EXPECT_EQ(back.calls, QList<QStringList>{{"10002"}});
    // After 完成 the search view is no longer on screen.
    EXPECT_FALSE(search->searchView()->isVisibleOnScreen());
}

} // namespace ZVRecipientPickersTest
