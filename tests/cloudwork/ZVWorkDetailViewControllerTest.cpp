// The homework detail of students and parents against the local server: the states a reply
// gives (open, overdue, finished) for each duty, the opener's type, the hand-in road of each
// type and the reload asked for by the hand-in screens.
#include "BarButtonItem.h"
#include "Button.h"
#include "ImageView.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "ScreenHarness.h"
#include "TestSupport.h"
#include "ZVCloudWorkScreens.h"
#include "ZVNavigationController.h"
#include "ZVPendingViewController.h"
#include "ZVScreenRegistry.h"
#include "TableViewCell.h"
#include "WorkDetailTest.h"
#include "ZVWorkDetailViewController.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace ZVWorkDetailViewControllerTest {

// The detail route each reply in this file is queued on; requests to it are counted and read back
// by this name.
const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");

// Builds one detail reply for homework w1 of teacher 10001, where only the finish state, the
// expiry flag and the type vary. The type fills both taskType and workType. For example,
// detail("1", "1", "4") gives a finished homework of type 4 whose answer text is 写完了.
QJsonObject detail(const QString& finishStatus, const QString& isExpire, const QString& taskType)
{
    // These are the values the hand-in screens are later checked against: unitId u3, bankId b9,
    // workItemNum 10, which reaches them as questionCount, and englishWords, which reaches them as
    // englishText.
    const QJsonObject pub{{"userId", "10001"},       {"userName", "王老师"},       {"context", "抄写生字"},
                          {"finishStatus", finishStatus}, {"isExpire", isExpire},      {"taskType", taskType},
                          {"requireCommitType", "1"},   {"workId", "w1"},             {"workType", taskType},
                          {"englishWords", "Good morning"}, {"unitId", "u3"},     {"bankId", "b9"},
                          {"workItemNum", "10"},
                          {"workItems", QJsonArray{QJsonObject{{"content", "第一题"}}}}};
    // finishInfo is put in every reply, whatever finishStatus says.
    return {{"state", "1"}, {"pubInfo", pub}, {"finishInfo", QJsonObject{{"finishContent", "写完了"}}}};
}

// Each test here queues its own reply first, then opens homework w1 through openDetail.
class WorkDetail : public WorkDetailTest {
protected:
    // workType is the opener's type, handed to the controller apart from the reply. It defaults to
    // 1.
    void open(const QString& account, const QString& workType = QStringLiteral("1"))
    {
        openDetail(account, QStringLiteral("w1"), workType);
    }
};

// Each account against each state a reply can give: how many sections the table has, which header
// shows and whether 交作业 is offered.
TEST_F(WorkDetail, TheStateOfTheHomeworkDecidesSectionsHeadersAndTheHandInButton)
{
    // sections is the expected table section count, header a text only that state shows, and
    // handIn whether 交作业 is on screen.
    struct Case {
        const char* account;
        const char* finishStatus;
        const char* isExpire;
        int sections;
        const char16_t* header; // null: none shown
        bool handIn;
    };
    // The expectations treat isExpire "0" as overdue only while finishStatus is not "1". So row
    // three, with finishStatus 1 and isExpire 0, is finished rather than overdue and shows two
    // sections. isExpire "1" with finishStatus "0" is the open homework.
    const Case cases[] = {
        {"student", "0", "1", 1, nullptr, true},
        {"student", "0", "0", 1, u"此项作业已过期", false},
        {"student", "1", "0", 2, u"【我提交的作业】", false},
        {"parent", "0", "1", 1, u"您的孩子还没有完成作业", false},
        {"parent", "0", "0", 1, u"此项作业已过期", false},
        {"parent", "1", "1", 2, u"【孩子完成的作业】", false},
    };
    for (const Case& c : cases) {
        // The trace joins account, finishStatus and isExpire, for example "student00" for the
        // overdue student.
        SCOPED_TRACE(std::string(c.account) + c.finishStatus + c.isExpire);
        server().queueAnswer(kDetail, detail(QLatin1String(c.finishStatus), QLatin1String(c.isExpire), QStringLiteral("1")));
        open(QLatin1String(c.account));
        EXPECT_EQ(vc->mainTableView()->numberOfSections(), c.sections);
        if (c.header) {
            EXPECT_TRUE(h->hasText(QString::fromUtf16(c.header)));
            // With two sections the answer's header stands instead, so the teacher's header is
            // required only of the one-section states.
            EXPECT_TRUE(h->hasText(QStringLiteral("【老师布置的作业】")) || c.sections == 2);
        }
        // The overdue flag is true only for the rows with isExpire 0 and finishStatus 0: for
        // ("student","0","0") it is true, for ("student","1","0") it is false.
        EXPECT_EQ(vc->isOverdue(), std::string(c.isExpire) == "0" && std::string(c.finishStatus) != "1");
        EXPECT_EQ(h->hasText(QStringLiteral("交作业")), c.handIn);
        // The request carries studentId 20001 for every account, parents included.
        EXPECT_EQ(server().lastRequest(kDetail).keys.value(QStringLiteral("studentId")).toString(), QStringLiteral("20001"));
        h->screenshot(QStringLiteral("cloudwork_detail_%1_%2%3")
                          .arg(QLatin1String(c.account), QLatin1String(c.finishStatus), QLatin1String(c.isExpire)));
        // The harness is dropped so the next case queues its reply and opens a fresh screen.
        h.reset();
    }
}

// The prompt to hand in first, behind the classmates' tab while the homework is open: its picture
// has as many pixels as it is drawn large, so it is not a small image blown up.
TEST_F(WorkDetail, TheHandInPromptsPictureIsDrawnAtTheSizeItIsShown)
{
    // An open homework: not finished, isExpire 1.
    server().queueAnswer(kDetail, detail(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")));
    open(QStringLiteral("student"));
    // The classmates' request is refused, so the tab shows its default view with the prompt; the
    // wait below is on the table being hidden.
    server().queueFault(QStringLiteral("cloudWork/GetWorkCommunation"), dev::Fault::Refusal, QStringLiteral(""));
    h->tap(vc->workExchangeButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->mainTableView()->isHidden(); }));
    h->advance(1);
    EXPECT_TRUE(vc->startButton()->isVisibleOnScreen());
    // The last image view among the default view's direct subviews is taken as the prompt's
    // picture.
    ui::ImageView* picture = nullptr;
    for (ui::View* v : vc->defaultView()->subviews())
        if (auto* image = qobject_cast<ui::ImageView*>(v))
            picture = image;
    ASSERT_NE(picture, nullptr);
    const ui::Image image = picture->image();
    ASSERT_FALSE(image.isNull());
    // How large the picture is drawn: the whole view unless it is drawn at its own size.
    const ui::Size drawn = picture->contentMode() == ui::ContentMode::Center ? image.size() : picture->frame().size;
    EXPECT_LE(drawn.width, picture->frame().width());
    EXPECT_LE(drawn.height, picture->frame().height());
    // The bitmap needs at least namedScale pixels per drawn point on each side: with a scale of 2
    // and a drawn width of 120, that is 240 pixels.
    EXPECT_GE(image.qimage().width(), drawn.width * ui::Image::namedScale);
    EXPECT_GE(image.qimage().height(), drawn.height * ui::Image::namedScale);
    // Besides being sharp, the picture must be at least 60 points on its shorter side.
    EXPECT_GE(std::min(drawn.width, drawn.height), 60) << "drawn large enough to be seen";
    // The button's pill is drawn at the button's own size: a smaller one stretched to it bends
    // its round ends.
    const ui::Image pill = vc->startButton()->currentBackgroundImage();
    ASSERT_FALSE(pill.isNull());
    // The pill's point size must match the frame exactly, not merely fit inside it.
    EXPECT_EQ(pill.size().width, vc->startButton()->frame().width());
    EXPECT_EQ(pill.size().height, vc->startButton()->frame().height());
    EXPECT_GE(pill.qimage().width(), vc->startButton()->frame().width() * ui::Image::namedScale);
    h->screenshot(QStringLiteral("cloudwork_detail_hand_in_prompt"));
}

// The type the opener passes beats the one in the reply, and it picks which screen the hand-in
// button pushes and with which keys.
TEST_F(WorkDetail, TheOpenersTypeWinsAndChoosesTheHandInScreen)
{
    // Probes stand for the screens, so the test sees exactly the keys each is handed by name.
    const char* const names[] = {"ZVImproveItemViewController", "ZVTongueSubmitWorkViewController", "ZVSubmitHomeWorkViewController",
                                 "ZVChallengeRecordViewController"};
    // Each probe keeps its screen's name as objectName, which is how the pushed screen is told
    // apart below.
    for (const char* name : names)
        ZVScreenRegistry::registerScreen(QLatin1String(name), [name](const ZVScreenArgs&) -> ui::ViewController* {
            auto* probe = new ui::ViewController();
            probe->setObjectName(QLatin1String(name));
            return probe;
        });
    struct Case {
        const char* workType;
        const char* screen;
        QList<std::pair<const char*, const char*>> keys;
    };
    // Type 2 gets unit, bank and questionCount 10 from workItemNum, with statse 1 for a student's
    // open homework. Type 7 gets englishText from englishWords. Type 1 gets viewType 1.
    const Case cases[] = {{"2",
                           "ZVImproveItemViewController",
                           {{"unitId", "u3"},
                            {"workId", "w1"},
                            {"statse", "1"},
                            {"bankId", "b9"},
                            {"workType", "2"},
                            {"requireCommitType", "1"},
                            {"questionCount", "10"}}},
                          {"7", "ZVTongueSubmitWorkViewController", {{"workType", "7"}, {"workId", "w1"}, {"englishText", "Good morning"}}},
                          {"1", "ZVSubmitHomeWorkViewController", {{"workType", "1"}, {"workId", "w1"}, {"viewType", "1"}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workType);
        // The reply names another type: the opener's counts.
        server().queueAnswer(kDetail, detail(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5")));
        open(QStringLiteral("student"), QLatin1String(c.workType));
        EXPECT_EQ(vc->taskType(), QLatin1String(c.workType));
        EXPECT_EQ(vc->workDetail()->pubInfo->taskType, QLatin1String(c.workType));
        // Only type 2 shows 挑战记录.
        EXPECT_EQ(h->hasText(QStringLiteral("挑战记录")), std::string(c.workType) == "2");
        ASSERT_NE(vc->commitButton(), nullptr);
        h->tap(vc->commitButton());
        h->advance(1);
        ui::ViewController* top = nav->topViewController();
        ASSERT_NE(top, vc);
        EXPECT_EQ(top->objectName(), QLatin1String(c.screen));
        // Each expected key is read as a named property on the pushed probe; the streamed key
        // tells which one failed.
        for (const auto& [key, value] : c.keys)
            EXPECT_EQ(top->property(key).toString(), QLatin1String(value)) << key;
        // No challenge is named from the detail.
        EXPECT_FALSE(top->property("challengeId").isValid());
        // Type 2 also has a right bar button. After popping back to the detail, tapping it opens
        // the challenge record with type 1 and workId w1.
        if (std::string(c.workType) == "2") {
            nav->popViewControllerAnimated(false);
            h->settle();
            ASSERT_TRUE(h->tap(vc->navigationItem()->rightBarButtonItem()->customView()));
            h->advance(1);
            EXPECT_EQ(nav->topViewController()->objectName(), QStringLiteral("ZVChallengeRecordViewController"));
            EXPECT_EQ(nav->topViewController()->property("type").toString(), QStringLiteral("1"));
            EXPECT_EQ(nav->topViewController()->property("workId").toString(), QStringLiteral("w1"));
        }
        h.reset();
    }
    // The probes are removed and registerCloudWorkScreens runs again, so the tests after this one
    // do not push probes.
    for (const char* name : names)
        ZVScreenRegistry::unregisterScreen(QLatin1String(name));
    registerCloudWorkScreens();
}

// A preview's card reads its first item's text; an item without a text of its own leaves the
// homework's text, as the list shows it, rather than a blank.
TEST_F(WorkDetail, APreviewsCardShowsItsItemTextOrElseTheHomeworksText)
{
    // The homework's own text, which the card falls back to.
    const QString context = QStringLiteral("预习《秋天的雨》,圈出文中的生字,朗读课文三遍。");
    const struct {
        const char* name;
        QJsonArray items;
        QString shown;
    } cases[] = {
        {"item with a text", {QJsonObject{{"itemId", "1"}, {"itemContext", "圈出文中的生字"}}}, QStringLiteral("圈出文中的生字")},
        {"item without a text", {QJsonObject{{"itemId", "1"}, {"itemContext", ""}}}, context},
        {"no item", {}, context},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QJsonObject::value returns a copy, so pubInfo is edited apart and then inserted back
        // over the old one.
        QJsonObject reply = detail(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"));
        QJsonObject pub = reply.value("pubInfo").toObject();
        pub.insert("context", context);
        pub.insert("workItems", c.items);
        reply.insert("pubInfo", pub);
        server().queueAnswer(kDetail, reply);
        open(QStringLiteral("student"));
        // On failure, every visible text is printed joined by |, to show what the card read
        // instead.
        EXPECT_TRUE(h->hasText(c.shown)) << h->visibleTexts().join(u'|').toStdString();
        h.reset();
    }
}

// "提交方式：" heads the forms the answer takes, "老师评分：" the teacher's grade: a homework that
// names no form, or an answer not graded yet, shows no such label with nothing after it.
TEST_F(WorkDetail, LabelsShowOnlyWithAValueAfterThem)
{
    // requireCommitType "0" names no form, so 提交方式： stays hidden; "1" names one, so it shows.
    const struct {
        const char* mask;
        bool formsShown;
    } forms[] = {{"", false}, {"0", false}, {"1", true}};
    for (const auto& c : forms) {
        SCOPED_TRACE(c.mask);
        // Both accounts see the same rule.
        for (const char* account : {"student", "parent"}) {
            QJsonObject reply = detail(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("4"));
            QJsonObject pub = reply.value("pubInfo").toObject();
            pub.insert("requireCommitType", QLatin1String(c.mask));
            reply.insert("pubInfo", pub);
            server().queueAnswer(kDetail, reply);
            open(QLatin1String(account), QStringLiteral("4"));
            EXPECT_EQ(h->hasText(QStringLiteral("提交方式：")), c.formsShown) << account;
            h.reset();
        }
    }
    // A score of 2 is shown as the letter B; the other two rows expect no 老师评分： label.
    const struct {
        const char* grade; // null: no correction at all
        const char* letter;
    } grades[] = {{nullptr, nullptr}, {"", nullptr}, {"2", "B"}};
    for (const auto& c : grades) {
        SCOPED_TRACE(c.grade ? c.grade : "uncorrected");
        // The homework is finished, so the answer and any grade are shown.
        QJsonObject reply = detail(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4"));
        if (c.grade)
            reply.insert("correctInfo", QJsonObject{{"score", QLatin1String(c.grade)}});
        server().queueAnswer(kDetail, reply);
        open(QStringLiteral("student"), QStringLiteral("4"));
        EXPECT_TRUE(h->hasText(QStringLiteral("写完了")));
        EXPECT_EQ(h->hasText(QStringLiteral("老师评分：")), c.letter != nullptr);
        if (c.letter) {
            EXPECT_TRUE(h->hasText(QLatin1String(c.letter)));
        }
        h.reset();
    }
}

// The reload notification makes the open screen ask again and redraw itself as the new answer
// says.
TEST_F(WorkDetail, AnAcceptedAnswerElsewhereReloadsTheDetailInPlace)
{
    server().queueAnswer(kDetail, detail(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")));
    open(QStringLiteral("student"));
    EXPECT_FALSE(vc->isFinish());
    EXPECT_EQ(server().requestCount(kDetail), 1);
    // The finished reply is queued before the post, so the reload's answer turns the homework
    // finished.
    server().queueAnswer(kDetail, detail(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("RequestCloudWorkDetailData"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->isFinish(); }));
    h->settle();
    // The notification adds exactly one request to the first.
    EXPECT_EQ(server().requestCount(kDetail), 2);
    // Finished now: two sections, the answer's header, and no hand-in button.
    EXPECT_EQ(vc->mainTableView()->numberOfSections(), 2);
    EXPECT_TRUE(h->hasText(QStringLiteral("【我提交的作业】")));
    EXPECT_FALSE(h->hasText(QStringLiteral("交作业")));
}

} // namespace ZVWorkDetailViewControllerTest

namespace ZVWorkDetailViewControllerTest {

// The score booster's items row pushes the exercise screen with the keys of the homework, statse
// depending on who opens it and its state.
TEST_F(WorkDetail, TheItemsRowOfAScoreBoosterOpensItsExercisesWithTheStateOfTheHomework)
{
    // Stands in for the learning app's screen, which takes its keys by name.
    ZVScreenRegistry::registerScreen(QStringLiteral("ZVImproveItemViewController"),
                                     [](const ZVScreenArgs&) -> ui::ViewController* { return new ui::ViewController(); });
    struct Case {
        const char* account;
        const char* finishStatus;
        const char* isExpire;
        const char* statse;
    };
    // Expected statse: a student's finished homework gives 3, a student's overdue one gives 4, and
    // a parent gets 4 whether the homework is open or finished.
    const Case cases[] = {{"student", "1", "1", "3"}, {"student", "0", "0", "4"}, {"parent", "0", "1", "4"}, {"parent", "1", "1", "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + c.finishStatus + c.isExpire);
        QJsonObject reply = detail(QLatin1String(c.finishStatus), QLatin1String(c.isExpire), QStringLiteral("2"));
        QJsonObject pub = reply.value("pubInfo").toObject();
        // These overrides make each passed key traceable to this reply: unitId 703, bankId 6601,
        // questionCount 5 and requireCommitType 0.
        for (const auto& [key, value] : {std::pair{"unitId", "703"}, {"bankId", "6601"}, {"workItemNum", "5"}, {"requireCommitType", "0"}})
            pub.insert(QLatin1String(key), QLatin1String(value));
        reply.insert("pubInfo", pub);
        server().queueAnswer(kDetail, reply);
        open(QLatin1String(c.account), QStringLiteral("2"));
        // For a finished homework the section read is 1, for any other 0; row 1 of it is taken as
        // the items row.
        const int section = vc->isFinish() ? 1 : 0;
        ui::TableViewCell* items = vc->mainTableView()->cellForRowAtIndexPath(ui::IndexPath(1, section));
        ASSERT_NE(items, nullptr);
        h->tap(items);
        h->advance(1);
        ui::ViewController* top = nav->topViewController();
        ASSERT_NE(top, vc);
        // workId w1 and workType 2 come from the opener and reply alike; the rest come from the
        // overrides above.
        const std::pair<const char*, const char*> expected[] = {{"unitId", "703"}, {"workId", "w1"}, {"statse", c.statse}, {"bankId", "6601"},
                                                                {"workType", "2"}, {"requireCommitType", "0"}, {"questionCount", "5"}};
        for (const auto& [key, value] : expected)
            EXPECT_EQ(top->property(key).toString(), QLatin1String(value)) << key;
        h.reset();
    }
    // Only the screen registered by this test is removed.
    ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVImproveItemViewController"));
}

} // namespace ZVWorkDetailViewControllerTest
