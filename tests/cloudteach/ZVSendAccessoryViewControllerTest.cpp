// The task composer against the local server: its form by task type, the answer forms,
// deadline and schedule, the words box, the saved form that goes to the accessory picker and
// back, and publishing: the checks that stop it and name what is missing, the upload of the voice note and the
// local files, the publish record, the replies, and the task reaching the students' list.
#include "Button.h"
#include "Dispatch.h"
#include "CloudTeachScreens.h"
#include "SchoolWrites.h"
#include "UnreliableNetwork.h"
#include "model/DevDatabase.h"
#include "Label.h"
#include "NavigationItem.h"
#include "NotificationCenter.h"
#include "RefreshHeader.h"
#include "ScrollView.h"
#include "ShellSupport.h"
#include "../storage/UploadTestHelpers.h"
#include "Window.h"
#include "ToolCallTest.h"
#include "XFUploadRequestView.h"
#include "ZVAccessoryDetailViewController.h"
#include "ZVAccessoryViewController.h"
#include "ZVCloudHomeworkViewController.h"
#include "ZVCloudTeachViewController.h"
#include "ZVCloudWorkModel.h"
#include "ZVCloudWorkScreens.h"
#include "ZVHomeworkScreens.h"
#include "ZVResourceModel.h"
#include "ZVScreenRegistry.h"
#include "ZVSelectClassViewController.h"
#include "ZVSendAccessoryViewController.h"
#include "ZVSoundRecordView.h"
#include "ZVTaskPublication.h"
#include "ZVWorkManageViewController.h"
#include "model/DevHomeworkStore.h"
#include "ZVCoreData.h"
#include "ZVError.h"
#include "ZVLostChanges.h"
#include "LostAnswers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace ZVSendAccessoryViewControllerTest {

using cloudteachtest::CloudTeachTest;

const QString kPublish = QStringLiteral("cloudteach/PublishTask");
const QString kMyTasks = QStringLiteral("cloudteach/GetMyTasks");
const QString kClasses = QStringLiteral("member/GetClasses");

std::shared_ptr<ZVCloudWorkModel> work(const char* id)
{
    auto w = std::make_shared<ZVCloudWorkModel>();
    w->workId = QLatin1String(id);
    return w;
}

std::shared_ptr<ZVResourceModel> disk(const char* id)
{
    auto r = std::make_shared<ZVResourceModel>();
    r->diskId = QLatin1String(id);
    return r;
}

class Composer : public CloudTeachTest {
protected:
    // A lost Quilmo publication, the composer left by 取消 or a swipe back, then published again
    // from a new one in each way of trying again.
    void publishAgainFromANewComposer(bool swipe);
    // A lost 同步课堂 publication, the teacher back to it after a restart of the app, or after
    // signing out and in again (another account, 赵老师, signing in between), then published again
    // from a new composer in each way of trying again.
    enum class Comeback { Restart, SignOutAndIn };
    void publishAgainAfter(Comeback comeback);
    static void SetUpTestSuite()
    {
        files = new QTemporaryDir;
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        image.save(files->filePath(QStringLiteral("photo.jpg")));
        int seed = 1;
        for (const char* name : {"voice.mp3", "v1.mp4", "v2.mp4"}) {
            QFile f(files->filePath(QLatin1String(name)));
            if (f.open(QIODevice::WriteOnly))
                f.write(uploadtest::randomBytes(3000 + seed * 100, quint32(seed)));
            ++seed;
        }
    }
    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }

    static std::shared_ptr<ZVFileModel> local(const char* name, const char* seconds = "")
    {
        auto f = std::make_shared<ZVFileModel>();
        f->fileURL = files->filePath(QLatin1String(name));
        f->totaltime = QLatin1String(seconds);
        return f;
    }

    // The composer pushed on a plain root screen, as the pickers push it.
    void open(ZVSendAccessoryHandOff handOff, ui::Size size = {375, 667})
    {
        root = new ui::ViewController();
        openScreen(root, size);
        composer = new ZVSendAccessoryViewController(handOff);
        nav->pushViewController(composer, false);
        h->advance(0.5);
    }
    // 预习 of the lesson, as the lesson picker opens it.
    void openPreview(const char* lessonId, const char* lessonName)
    {
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QStringLiteral("1");
        handOff.unitIdStr = QLatin1String(lessonId);
        handOff.lessonName = QString::fromUtf8(lessonName);
        open(handOff);
    }
    void open(const char* taskType, ui::Size size = {375, 667})
    {
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QLatin1String(taskType);
        handOff.unitIdStr = QStringLiteral("70005");
        open(handOff, size);
    }
    // 同步课堂 of one of the lessons of the second unit (a task of its own for each), as the lesson
    // picker hands it over.
    static ZVSendAccessoryHandOff synchronousClassroomOf(int lesson)
    {
        static const std::pair<const char*, const char*> lessons[] = {
            {"70005", "4 古诗三首"}, {"70006", "5 铺满金色巴掌的水泥道"}, {"70007", "6 秋天的雨"}, {"70008", "7 听听,秋的声音"}};
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QStringLiteral("3");
        handOff.unitIdStr = QLatin1String(lessons[lesson].first);
        handOff.lessonName = QString::fromUtf8(lessons[lesson].second);
        return handOff;
    }
    // The classes at those rows ticked and the text typed; what the school holds then: the first
    // class ticked, its tasks of the composer's kind, and the publications sent so far.
    struct Before {
        QString classId;
        qint64 tasks = 0;
        int sent = 0;
    };
    Before fill(std::initializer_list<int> rows, const QString& content);
    // The app's database opened as at the app's start, and closed when the test ends.
    void useAppDatabase()
    {
        ASSERT_TRUE(zvtest::openAppDatabase());
        m_database = true;
    }

    // Opens the class picker from the class row and waits for its list.
    ZVSelectClassViewController* openPicker()
    {
        const int before = server().requestCount(kClasses);
        h->tap(composer->classView());
        h->advance(0.5);
        auto* picker = qobject_cast<ZVSelectClassViewController*>(nav->topViewController());
        if (!picker)
            return nullptr;
        EXPECT_TRUE(zvtest::waitUntil([&] { return answeredSince(kClasses, before); }));
        h->settle();
        return picker;
    }
    // Taps the classes at those places of the picker (the earlier choice ticked) and confirms.
    void tapClasses(std::initializer_list<ui::IndexPath> places)
    {
        ZVSelectClassViewController* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        for (const ui::IndexPath& place : places)
            h->tap(picker->mainTableView()->cellForRowAtIndexPath(place));
        h->tapBarItem(picker->navigationItem()->rightBarButtonItem());
        h->advance(0.5);
        ASSERT_EQ(nav->topViewController(), composer);
    }
    // Chooses the classes at those rows of the first grade and confirms.
    void chooseClasses(std::initializer_list<int> rows)
    {
        ZVSelectClassViewController* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        for (int row : rows)
            h->tap(picker->mainTableView()->cellForRowAtIndexPath({row, 0}));
        h->tapBarItem(picker->navigationItem()->rightBarButtonItem());
        h->advance(0.5);
        ASSERT_EQ(nav->topViewController(), composer);
    }
    void describe(const QString& text)
    {
        h->tap(composer->placeholderView());
        h->typeText(composer->describeTextView(), text);
    }
    void publish() { h->tapBarItem(composer->navigationItem()->rightBarButtonItem()); }
    // Publishes with the answer lost after the school took it and the check that follows lost too
    // (`sent` publications before): the teacher is told to try again, nothing else.
    void publishWithItsAnswerAndCheckLost(zvtest::UnreliableNetwork& network, int sent)
    {
        network.cutAnswer(kPublish, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(kMyTasks, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        publishAndWait(sent + 1);
        ASSERT_EQ(h->hudTexts(), QStringList{ZVError::unansweredChangeText()});
    }
    // Publishes again after a lost publication: waits until the school has been asked about it and
    // what followed has been handled.
    void publishAskingFirst()
    {
        const int asked = server().requestCount(kMyTasks);
        publish();
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMyTasks, asked); }));
        waitForAnswer();
    }
    // Publishes with its answer held on the way, and leaves the composer before it comes.
    void publishHeldThenLeave(zvtest::UnreliableNetwork& network, ui::ViewController* below)
    {
        network.holdAnswers(kPublish);
        publish();
        ASSERT_TRUE(zvtest::waitUntil([&] {
            h->advance(0.05);
            return network.answersHeld() == 1;
        }));
        ASSERT_TRUE(h->tapBack(nav));
        h->advance(0.5);
        ASSERT_EQ(nav->topViewController(), below);
    }
    // A synchronous classroom for the first class, described, ready to publish.
    void fillSynchronousClassroom()
    {
        open("3");
        chooseClasses({0});
        describe(QStringLiteral("同步课堂"));
    }
    // Publishes and waits until the record has been answered.
    QJsonObject publishAndWait(int count = 1)
    {
        publish();
        // The record goes out a quarter second (virtual clock) after the upload.
        EXPECT_TRUE(zvtest::waitUntil(
            [&] {
                if (server().requestCount(kPublish) >= count)
                    return true;
                zvtest::advance(0.05);
                return false;
            },
            30000))
            << h->hudTexts().join(u',').toStdString();
        waitForAnswer();
        return server().lastRequest(kPublish).keys;
    }
    // A form that is not complete: nothing sent, and the teacher told what is missing.
    void expectStopSaying(const QString& missing)
    {
        const int before = server().requestCount(kPublish);
        publish();
        zvtest::processEvents();
        EXPECT_EQ(h->hudTexts(), QStringList{missing});
        h->advance(1.0);
        EXPECT_EQ(server().requestCount(kPublish), before);
        EXPECT_FALSE(composer->isPublishing());
    }

    // The teacher's home, 作业管理 registered for the test, on the menu row of that title.
    shelltest::Home openHomeOn(const QString& row)
    {
        registerHomeworkScreens();
        m_homeworkRegistered = true;
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        signInTeacher();
        const shelltest::Home home = shelltest::openHome(*h);
        EXPECT_TRUE(shelltest::chooseMenuRow(*h, home, row));
        return home;
    }
    // 云教学 as the root, for the demo teacher with the maths textbook as the main one: its add
    // panel's fourth button is Quilmo's.
    ZVCloudTeachViewController* openMathsHome()
    {
        signInTeacher();
        EXPECT_TRUE(zvtest::requestAccepted(QStringLiteral("member/ModifyMaterialForUser"), {{"bookId", "b3201"}, {"oldBookId", ""}, {"isMain", "1"}}));
        auto* home = new ZVCloudTeachViewController();
        root = home;
        openScreen(home);
        waitFor([&] { return !home->tableView()->refreshHeader()->isRefreshing(); });
        return home;
    }
    // From 云教学: +, Quilmo, 秒的认识, its question set, 确定; on the composer 三年级二班, the text and
    // 拍照, with 一天 as it opens.
    void fillQuilmo(ZVCloudTeachViewController* home, const QString& content)
    {
        h->tap(home->addButton());
        h->advance(0.5);
        h->tap(home->kindButton(3));
        h->advance(1);
        lessons = qobject_cast<ZVAccessoryViewController*>(nav->topViewController());
        ASSERT_NE(lessons, nullptr);
        waitFor([&] { return !lessons->unitArray().isEmpty(); });
        ASSERT_EQ(lessons->taskType(), QStringLiteral("2"));
        const int worksBefore = server().requestCount(QStringLiteral("cloudteach/getWork"));
        h->tap(lessons->mainTableView()->cellForRowAtIndexPath({0, 0}));
        ZVAccessoryDetailViewController* works = lessons->accessoryDetailVC();
        ASSERT_NE(works, nullptr);
        h->advance(1.1);
        waitFor([&] { return answeredSince(QStringLiteral("cloudteach/getWork"), worksBefore); });
        waitForAnswer();
        ASSERT_EQ(works->arrayForRequestData().size(), 1);
        h->tap(works->mainTableView()->cellForRowAtIndexPath({0, 0}));
        h->settle();
        h->tap(works->accessoryOneButton());
        h->advance(1);
        composer = qobject_cast<ZVSendAccessoryViewController*>(nav->topViewController());
        ASSERT_NE(composer, nullptr);
        ASSERT_EQ(composer->handOff().lessonName, QStringLiteral("秒的认识"));
        ASSERT_NO_FATAL_FAILURE(chooseClasses({1}));
        describe(content);
        h->tap(composer->photoButton());
        ASSERT_TRUE(composer->oneDayButton()->isSelected());
    }

    void TearDown() override
    {
        if (m_database) {
            platform::dispatch::waitForGlobal();
            zvtest::processEvents();
            ZVCoreData::instance().close();
        }
        if (m_homeworkRegistered)
            ZVScreenRegistry::unregisterScreen(QStringLiteral("ZVWorkManageViewController"));
        CloudTeachTest::TearDown();
    }

    static inline QTemporaryDir* files = nullptr;
    bool m_homeworkRegistered = false;
    bool m_database = false;
    ui::ViewController* root = nullptr;
    ZVSendAccessoryViewController* composer = nullptr;
    ZVAccessoryViewController* lessons = nullptr;
};

TEST_F(Composer, EachTaskTypeShowsItsOwnFormAndTitle)
{
    struct Case {
        const char* type;
        const char16_t* title;
        const char16_t* placeholder;  // nullptr: no description
        bool answerForms, deadline, accessories, words;
        double deadlineY, accessoriesY;
    };
    const Case cases[] = {
        {"1", u"预习", nullptr, false, true, true, false, 64, 216},
        {"2", u"Quilmo", u"请填写本次作业的描述内容（必填）", true, true, true, false, 359, 511},
        {"3", u"同步课堂", u"请填写本次作业的描述内容（必填）", false, true, true, false, 251, 403},
        {"4", u"电子作业", u"请填写本次作业的描述内容（必填）", true, true, true, false, 359, 511},
        {"5", u"课件", u"请填写本次课件的描述内容（必填）", false, false, true, false, -1, 251},
        {"6", u"板书", u"请填写本次板书的描述内容（必填）", false, false, true, false, -1, 251},
        {"7", u"口语作业", u"请输入作业的描述内容或以上单词的中文翻译（必填）", false, true, false, true, 484, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        open(c.type);
        EXPECT_EQ(composer->title(), QString::fromUtf16(c.title));
        EXPECT_EQ(composer->describeTextView() != nullptr, c.placeholder != nullptr);
        EXPECT_EQ(composer->recordButton() != nullptr, c.placeholder != nullptr);
        if (c.placeholder) {
            EXPECT_EQ(composer->placeholderLabel()->text(), QString::fromUtf16(c.placeholder));
        }
        EXPECT_EQ(composer->sendHomeworkTypeView() != nullptr, c.answerForms);
        EXPECT_EQ(composer->sendHomeworkTimeView() != nullptr, c.deadline);
        EXPECT_EQ(composer->selectAccessoryView() != nullptr, c.accessories);
        EXPECT_EQ(composer->tongueView() != nullptr, c.words);
        EXPECT_EQ(composer->noticeView() != nullptr, c.words);
        if (c.deadline) {
            EXPECT_EQ(composer->sendHomeworkTimeView()->frame().y(), c.deadlineY);
        }
        if (c.accessories) {
            EXPECT_EQ(composer->selectAccessoryView()->frame().y(), c.accessoriesY);
        }
        EXPECT_EQ(composer->needArchiveStr(), QString::fromLatin1(QByteArray(c.type) == "6" ? "1" : "0"));
        const bool square = QByteArray("156").contains(c.type);
        EXPECT_EQ(composer->mainScrollView()->contentSize().height, square ? 375.0 : composer->mainView()->height());
        h->screenshot(QStringLiteral("cloudteach_composer_type%1").arg(QLatin1String(c.type)));
    }
}

TEST_F(Composer, TheAnswerFormButtonsMakeTheMask)
{
    struct Case {
        std::vector<int> taps;
        const char* mask;
    };
    using T = ZVSendAccessoryViewController;
    const Case cases[] = {{{}, ""},
                          {{T::kPhotoTag}, "1"},
                          {{T::kVoiceTag}, "2"},
                          {{T::kPhotoTag, T::kVoiceTag}, "3"},
                          {{T::kVideoTag}, "4"},
                          {{T::kPhotoTag, T::kVideoTag}, "5"},
                          {{T::kVoiceTag, T::kVideoTag}, "6"},
                          {{T::kVideoTag, T::kVoiceTag, T::kPhotoTag}, "7"},
                          {{T::kPhotoTag, T::kVoiceTag, T::kPhotoTag, T::kVoiceTag}, ""}};
    for (const Case& c : cases) {
        open("2");
        for (int tag : c.taps)
            h->tap(composer->sendHomeworkTypeView()->viewWithTag(tag));
        EXPECT_EQ(composer->requireCommitTypeStr(), QLatin1String(c.mask)) << c.taps.size();
    }
}

TEST_F(Composer, PhotoAndVoiceWithTheThreeDayButtonPublishMaskThreeAndDeadlineTwo)
{
    open("2");
    EXPECT_TRUE(composer->oneDayButton()->isSelected());
    chooseClasses({1});
    EXPECT_EQ(composer->classNumLabel()->text(), QStringLiteral("1"));
    describe(QStringLiteral("读课文"));
    h->tap(composer->photoButton());
    h->tap(composer->voiceButton());
    h->tap(composer->threeDayButton());
    h->tap(composer->threeDayButton());  // the chosen one again changes nothing
    EXPECT_TRUE(composer->threeDayButton()->isSelected());
    EXPECT_FALSE(composer->oneDayButton()->isSelected());
    h->screenshot(QStringLiteral("cloudteach_composer_filled"));
    const QJsonObject keys = publishAndWait();
    EXPECT_EQ(keys.value("requireCommitType").toString(), QStringLiteral("3"));
    EXPECT_EQ(keys.value("requireCommitTime").toString(), QStringLiteral("2"));
    EXPECT_EQ(keys.value("content").toString(), QStringLiteral("读课文"));
    EXPECT_EQ(keys.value("workType").toString(), QStringLiteral("1"));
    EXPECT_EQ(keys.value("publishTime").toString(), QStringLiteral("0"));
    EXPECT_EQ(keys.value("unitId").toString(), QStringLiteral("70005"));
    EXPECT_EQ(keys.value("classes").toArray(), (QJsonArray{QJsonObject{{"classId", "302"}, {"className", "三年级二班"}}}));
    EXPECT_FALSE(keys.contains("audioContent"));
    EXPECT_FALSE(keys.contains("resources"));
}

TEST_F(Composer, EachTypeSendsItsCodesAndIdLists)
{
    struct Case {
        const char* type;
        const char* taskItemIds;
        const char* panfileIds;
        const char* requireCommitTime;
        const char* requireCommitType;
        const char* needArchive;
        bool content;
    };
    const Case cases[] = {
        {"1", "w700051,w700052", "", "1", "", "0", false}, {"3", "w700051,w700052", "", "1", "", "0", true},
        {"4", "", "700051,700052", "1", "", "0", true},    {"5", "w700051,w700052", "", "0", "", "0", true},
        {"6", "", "", "0", "", "1", true},                  {"7", "", "", "1", "2", "0", true},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QLatin1String(c.type);
        handOff.unitIdStr = QStringLiteral("70005");
        if (QByteArray("135").contains(c.type))
            handOff.requestResourceArray = {work("w700051"), work("w700052")};
        if (QByteArray(c.type) == "4")
            handOff.requestResourceArray = {disk("700051"), disk("700052")};
        open(handOff);
        chooseClasses({0});
        if (composer->wordTextView()) {
            h->tap(composer->wordPlaceholderView());
            h->typeText(composer->wordTextView(), QStringLiteral("apple pie"));
        }
        if (c.content)
            describe(QStringLiteral("看课件"));
        const QJsonObject keys = publishAndWait(++sent);
        for (const char* key : {"unitId", "taskType", "taskItemIds", "publishTime", "workType", "requireCommitTime", "requireCommitType",
                                "needArchive", "panfileIds", "englishWords", "classes"})
            EXPECT_TRUE(keys.contains(QLatin1String(key))) << key;
        EXPECT_EQ(keys.value("taskType").toString(), QLatin1String(c.type));
        EXPECT_EQ(keys.value("taskItemIds").toString(), QLatin1String(c.taskItemIds));
        EXPECT_EQ(keys.value("panfileIds").toString(), QLatin1String(c.panfileIds));
        EXPECT_EQ(keys.value("requireCommitTime").toString(), QLatin1String(c.requireCommitTime));
        EXPECT_EQ(keys.value("requireCommitType").toString(), QLatin1String(c.requireCommitType));
        EXPECT_EQ(keys.value("needArchive").toString(), QLatin1String(c.needArchive));
        EXPECT_EQ(keys.contains("content"), c.content);
        EXPECT_EQ(keys.value("englishWords").toString(), QByteArray(c.type) == "7" ? QStringLiteral("apple pie") : QString());
    }
}

TEST_F(Composer, TheDescriptionIsCutAfterItsLimitAndABlankOneIsAskedFor)
{
    struct Case {
        QString text;
        bool sent;
        QString expected;
    };
    const QString limit(ZVSendAccessoryViewController::kContentLimit, u'文');
    const Case cases[] = {{limit, true, limit},
                          {limit + u'尾', true, limit},
                          {QStringLiteral("   \t "), false, {}},
                          {QStringLiteral("\n\n"), true, QStringLiteral("\n\n")}};
    int sent = 0;
    for (const Case& c : cases) {
        open("3");
        chooseClasses({0});
        composer->describeTextView()->setText(c.text);
        if (!c.sent) {
            expectStopSaying(QStringLiteral("请输入作业描述"));
            continue;
        }
        const QJsonObject keys = publishAndWait(++sent);
        EXPECT_EQ(keys.value("content").toString(), c.expected);
    }
    EXPECT_EQ(server().requestCount(kPublish), sent);
}

TEST_F(Composer, WhatIsMissingIsNamedAndNothingIsSent)
{
    struct Case {
        const char* type;
        bool words, description, classes;
        const char16_t* said;
    };
    const Case cases[] = {
        {"2", false, true, false, u"请选择班级"},
        {"4", false, false, true, u"请输入作业描述"},
        {"5", false, false, true, u"请输入课件描述"},
        {"6", false, false, true, u"请输入板书描述"},
        {"1", false, false, false, u"请选择班级"},
        {"7", false, true, true, u"请输入英语单词"},
        {"7", true, false, true, u"请输入作业描述"},
        {"7", true, true, false, u"请选择班级"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + QString::fromUtf16(c.said).toStdString());
        open(c.type);
        if (c.classes)
            chooseClasses({0});
        if (c.words) {
            h->tap(composer->wordPlaceholderView());
            h->typeText(composer->wordTextView(), QStringLiteral("apple"));
        }
        if (c.description)
            describe(QStringLiteral("翻译"));
        expectStopSaying(QString::fromUtf16(c.said));
        if (c.description) {
            EXPECT_EQ(composer->contentStr(), QStringLiteral("翻译"));
        }
    }
}

// Where typed text lands after each tap: a box or its cover gives that box the keyboard, any
// other spot of the form takes it away; in every order, on every kind of form.
TEST_F(Composer, EveryTapOrderGivesTheKeyboardToTheBoxTapped)
{
    struct Case {
        const char* type;
        const char* taps; // D description, W words, O an empty spot of the form
    };
    const Case cases[] = {
        {"1", "OO"},
        {"2", "DODOD"},
        {"3", "ODDOD"},
        {"4", "DOOD"},
        {"5", "DODD"},
        {"6", "DOD"},
        {"7", "WD"},
        {"7", "DW"},
        {"7", "WDWODOWW"},
        {"7", "DODWOW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.taps);
        open(c.type);
        ui::View* form = composer->view();
        const ui::Rect formArea = form->frameInWindow();
        ui::TextView* describeBox = composer->describeTextView();
        ui::TextView* wordsBox = composer->wordTextView();
        QString described, worded;
        int step = 0;
        for (const char* tap = c.taps; *tap; ++tap, ++step) {
            SCOPED_TRACE(step);
            ui::TextView* box = *tap == 'D' ? describeBox : *tap == 'W' ? wordsBox : nullptr;
            if (box)
                h->tap(box);
            else // right of the voice-note button, under every box
                h->tapAt({formArea.maxX() - 30, describeBox ? describeBox->frameInWindow().maxY() + 30 : formArea.minY() + 300});
            // A letter typed now goes where the keyboard is, or nowhere.
            const QString letter(QChar(u'a' + step));
            if (QWidget* focus = QApplication::focusWidget()) {
                for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent key(t, Qt::Key_A + step, Qt::NoModifier, letter);
                    QApplication::sendEvent(focus, &key);
                }
            }
            h->settle();
            if (box == describeBox && box)
                described += letter;
            if (box == wordsBox && box)
                worded += letter;
            if (describeBox) {
                EXPECT_EQ(describeBox->text(), described);
                EXPECT_EQ(describeBox->isFirstResponder(), box == describeBox);
            }
            if (wordsBox) {
                EXPECT_EQ(wordsBox->text(), worded);
                EXPECT_EQ(wordsBox->isFirstResponder(), box == wordsBox);
            }
        }
    }
}

TEST_F(Composer, TheVoiceNoteUploadsFirstAndTheFileRecordsAreSent)
{
    ZVSendAccessoryHandOff handOff;
    handOff.taskType = QStringLiteral("6");
    handOff.unitIdStr = QStringLiteral("70005");
    handOff.localResourceArray = {local("v1.mp4", "4"), local("photo.jpg")};
    open(handOff);
    EXPECT_EQ(composer->selectAccessoryNum()->text(), QStringLiteral("2"));
    chooseClasses({1});
    describe(QStringLiteral("板书"));
    h->tap(composer->recordButton());
    h->settle();
    ZVSoundRecordView* recorder = nullptr;
    for (QObject* child : h->window()->findChildren<ZVSoundRecordView*>())
        recorder = qobject_cast<ZVSoundRecordView*>(child);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->delegate(), composer);
    recorder->removeFromSuperview();
    composer->completeWithInfo(nullptr, local("voice.mp3", "7"));
    h->settle();
    EXPECT_FALSE(composer->recordView()->isHidden());
    EXPECT_EQ(composer->recordTimeLabel()->text(), QStringLiteral("7"));

    const QJsonObject keys = publishAndWait();
    // One file after the other, the voice note first.
    QStringList order;
    for (const dev::DevRequest& r : server().requests(QStringLiteral("block/init")))
        order << uploadtest::policyOf(r).value(QStringLiteral("FileType")).toString();
    EXPECT_EQ(order, (QStringList{"mp3", "mp4", "jpg"}));

    const QJsonObject audio = keys.value("audioContent").toObject();
    EXPECT_EQ(audio.value("filetype").toString(), QStringLiteral("5"));
    EXPECT_EQ(audio.value("fileextension").toString(), QStringLiteral("mp3"));
    EXPECT_EQ(audio.value("totalTime").toString(), QStringLiteral("7"));
    EXPECT_FALSE(audio.value("filekey").toString().isEmpty());
    EXPECT_EQ(audio.value("filesize").toString(), QString::number(QFileInfo(files->filePath("voice.mp3")).size()));
    const QJsonArray resources = keys.value("resources").toArray();
    ASSERT_EQ(resources.size(), 2);
    EXPECT_EQ(resources[0].toObject().value("filetype").toString(), QStringLiteral("4"));
    EXPECT_EQ(resources[0].toObject().value("totalTime").toString(), QStringLiteral("4"));
    EXPECT_EQ(resources[1].toObject().value("filetype").toString(), QStringLiteral("6"));
    EXPECT_FALSE(resources[1].toObject().contains("totalTime"));
    for (const QJsonValue& record : QJsonArray{audio, resources[0], resources[1]})
        for (const QString& key : record.toObject().keys())
            EXPECT_TRUE(key == key.toLower() || key == u"totalTime") << key.toStdString();
    EXPECT_EQ(h->hudText(), QStringLiteral("发布成功"));
}

// The task's files are published under what they are called: a picture or a video picked from
// the library keeps its name there ("图片" for a picture without one), and the voice note or a
// video made in the app is named by what it is and when it was made.
TEST_F(Composer, TheFilesArePublishedUnderWhatTheyAreCalled)
{
    const QDateTime made(QDate(2026, 12, 14), QTime(5, 41));
    struct Case {
        const char* file;
        const char* libraryName;
        const char* published;
    };
    const Case voice{"voice.mp3", "", "录音 12-14 05:41.mp3"};
    const Case cases[] = {{"v1.mp4", "班会片段", "班会片段.mp4"},
                          {"v2.mp4", "", "视频 12-14 05:41.mp4"},
                          {"photo.jpg", "秋天的树叶", "秋天的树叶.jpg"},
                          {"photo.jpg", "", "图片.jpg"}};
    const auto file = [&](const Case& c) {
        auto f = local(c.file, "3");
        f->filename = QString::fromUtf8(c.libraryName);
        QFile written(f->fileURL);
        EXPECT_TRUE(written.open(QIODevice::ReadWrite));
        EXPECT_TRUE(written.setFileTime(made, QFileDevice::FileModificationTime));
        return f;
    };
    ZVSendAccessoryHandOff handOff;
    handOff.taskType = QStringLiteral("6");
    handOff.unitIdStr = QStringLiteral("70005");
    for (const Case& c : cases)
        handOff.localResourceArray.append(file(c));
    open(handOff);
    chooseClasses({1});
    describe(QStringLiteral("板书"));
    composer->completeWithInfo(nullptr, file(voice));
    const QJsonObject keys = publishAndWait();
    EXPECT_EQ(keys.value("audioContent").toObject().value("filename").toString(), QString::fromUtf8(voice.published));
    const QJsonArray resources = keys.value("resources").toArray();
    ASSERT_EQ(resources.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < resources.size(); ++i)
        EXPECT_EQ(resources[i].toObject().value("filename").toString(), QString::fromUtf8(cases[i].published)) << i;
}

TEST_F(Composer, AFileThatFailsToUploadStopsThePublicationUntilTheNextTry)
{
    ZVSendAccessoryHandOff handOff;
    handOff.taskType = QStringLiteral("4");
    handOff.unitIdStr = QStringLiteral("70005");
    handOff.localResourceArray = {local("v1.mp4"), local("v2.mp4"), local("photo.jpg")};
    open(handOff);
    chooseClasses({0});
    describe(QStringLiteral("电子作业"));
    // Block 0 of the first file is refused on every attempt.
    uploadtest::order(server(), {{QStringLiteral("refuseBlock"), 0}, {QStringLiteral("refuseTimes"), 6}});
    publish();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !composer->isPublishing(); }, 30000));
    h->settle();
    EXPECT_EQ(h->hudText(), QStringLiteral("有文件上传失败"));
    EXPECT_EQ(composer->requestView(), nullptr);
    h->advance(1);
    EXPECT_EQ(server().requestCount(kPublish), 0);

    // The next "发布" uploads every file again (the server already holds two of them) and publishes.
    const int asked = server().requestCount(QStringLiteral("Upload/ExistFile"));
    const QJsonObject keys = publishAndWait();
    EXPECT_EQ(server().requestCount(QStringLiteral("Upload/ExistFile")) - asked, 3);
    EXPECT_EQ(keys.value("resources").toArray().size(), 3);
}

TEST_F(Composer, ASecondTapDoesNotPublishTwice)
{
    ZVSendAccessoryHandOff handOff;
    handOff.taskType = QStringLiteral("6");
    handOff.unitIdStr = QStringLiteral("70005");
    handOff.localResourceArray = {local("photo.jpg")};
    open(handOff);
    chooseClasses({0});
    describe(QStringLiteral("板书"));
    publish();
    composer->didClickButtonForFinish();  // the bar button lies outside the upload's cover
    publishAndWait();
    h->advance(2);
    EXPECT_EQ(server().requestCount(kPublish), 1);
    EXPECT_EQ(server().requestCount(QStringLiteral("block/init")), 1);
}

// The tasks of the type at the school for the class chosen on the composer, and the deadline of
// the latest one as the cards show it, with how many days it gives.
struct HeldTasks {
    qint64 count = 0;
    QString deadline;
    qint64 days = 0;
};

HeldTasks heldTasks(dev::DevServer& server, const QString& taskType, const QString& classId)
{
    HeldTasks held;
    server.withState([&](dev::DevState& s) {
        const QString of = QStringLiteral("FROM homework h JOIN homework_classes c ON c.work_id = h.work_id"
                                          " WHERE h.is_task = 1 AND h.deleted = 0 AND h.work_type = ? AND c.class_id = ?");
        dev::Sql count(s, QStringLiteral("SELECT COUNT(*) ") + of);
        count.bind(taskType).bind(classId);
        held.count = count.next() ? count.value(0).toLongLong() : -1;
        dev::Sql latest(s, QStringLiteral("SELECT h.deadline, h.publish_time ") + of + QStringLiteral(" ORDER BY h.rowid DESC LIMIT 1"));
        latest.bind(taskType).bind(classId);
        if (latest.next()) {
            const qint64 deadline = latest.value(0).toLongLong();
            held.deadline = QDateTime::fromMSecsSinceEpoch(deadline).toString(QStringLiteral("yyyy-MM-dd"));
            held.days = (deadline - latest.value(1).toLongLong()) / (24 * 3600 * 1000);
        }
    });
    return held;
}

Composer::Before Composer::fill(std::initializer_list<int> rows, const QString& content)
{
    chooseClasses(rows);
    describe(content);
    Before before;
    before.classId = composer->classArray().first().toObject().value(QStringLiteral("classId")).toString();
    before.tasks = heldTasks(server(), composer->taskType(), before.classId).count;
    before.sent = server().requestCount(kPublish);
    return before;
}

QString publishedWithDeadline(const QString& deadline) { return QStringLiteral("发布成功，最晚提交时间:") + deadline; }
// A publication changed since a lost one the school holds: not sent, and said so.
QString keptWithDeadline(const QString& deadline)
{
    return QStringLiteral("学校已收到上次发布的任务（最晚提交时间:") + deadline + QStringLiteral("），这次的修改未发送");
}
// A task the school holds told where the teacher is once its composer has gone.
QString publishedEarlierWithDeadline(const QString& deadline) { return QStringLiteral("上次发布的任务") + publishedWithDeadline(deadline); }
const QString kKeptWithoutDeadline = QStringLiteral("学校已收到上次发布的任务，这次的修改未发送");

// 预习 for a class, whose publication's answer is lost while the school cannot be asked either:
// the teacher is told trying again is safe, with the form kept. Whatever the next 发布 (the
// same, with 完成期限 changed to 三天, twenty minutes later, or to a school that keeps no
// answers), the class has one task, with the deadline first sent. The same publication is told
// as published with that deadline, and the teacher is taken back; the one changed to 三天 is not
// sent, the teacher is told the school kept the earlier task with its deadline, and the form
// keeps 三天.
TEST_F(Composer, ALostPublicationTriedAgainIsOneTaskToldWithTheDeadlineItHas)
{
    // A lesson of its own for each case: each is a task of its own.
    const std::pair<const char*, const char*> lessons[] = {
        {"70001", "1 大青树下的小学"}, {"70002", "2 花的学校"}, {"70003", "3 不懂就要问"}, {"70004", "语文园地一"}};
    int lesson = 0;
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(name);
        zvtest::beforeFirstSend(server(), retry);
        openPreview(lessons[lesson].first, lessons[lesson].second);
        ++lesson;
        chooseClasses({0});
        ASSERT_EQ(composer->classArray().size(), 1);
        const QString classId = composer->classArray().first().toObject().value(QStringLiteral("classId")).toString();
        const qint64 before = heldTasks(server(), QStringLiteral("1"), classId).count;
        const int sent = server().requestCount(kPublish);

        zvtest::UnreliableNetwork network(server());
        ASSERT_NO_FATAL_FAILURE(publishWithItsAnswerAndCheckLost(network, sent));
        EXPECT_FALSE(composer->isPublishing());
        EXPECT_EQ(nav->topViewController(), composer);
        EXPECT_EQ(composer->classArray().size(), 1);
        EXPECT_EQ(heldTasks(server(), QStringLiteral("1"), classId).count, before + 1);
        h->advance(2);

        zvtest::beforeRetry(server(), retry);
        if (retry == zvtest::LostRetry::Changed) {
            h->tap(composer->threeDayButton());
            ASSERT_EQ(composer->requireCommitTimeStr(), QStringLiteral("2"));
        }
        ASSERT_NO_FATAL_FAILURE(publishAskingFirst());
        const HeldTasks held = heldTasks(server(), QStringLiteral("1"), classId);
        EXPECT_EQ(held.count, before + 1);
        EXPECT_EQ(held.days, 1);
        EXPECT_EQ(server().requestCount(kPublish), sent + 1);
        const bool changed = retry == zvtest::LostRetry::Changed;
        EXPECT_EQ(h->hudTexts(), QStringList{changed ? keptWithDeadline(held.deadline) : publishedWithDeadline(held.deadline)});
        h->advance(2);
        EXPECT_EQ(nav->topViewController(), changed ? static_cast<ui::ViewController*>(composer) : root);
        if (changed) {
            EXPECT_FALSE(composer->isPublishing());
            EXPECT_TRUE(composer->threeDayButton()->isSelected());
            EXPECT_FALSE(composer->oneDayButton()->isSelected());
            EXPECT_EQ(composer->requireCommitTimeStr(), QStringLiteral("2"));
        }
        h->advance(5);
    }
    server().setKeepsAnswers(true);
}

// Every kind of task the composer publishes, its answer lost while the school cannot be asked,
// then published again changed: one task of the kind; the change is not sent, the teacher is
// told the school kept the earlier task (with its deadline where it has one), and the form keeps
// the change.
TEST_F(Composer, EachKindOfTaskLostAndPublishedAgainChangedIsOneTask)
{
    struct Case {
        const char* type;
        bool photo;  // a local file goes up before the publication
    };
    const Case cases[] = {{"1", false}, {"3", false}, {"4", false}, {"5", false}, {"6", true}, {"7", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QLatin1String(c.type);
        handOff.unitIdStr = QStringLiteral("70005");
        handOff.lessonName = QStringLiteral("4 古诗三首");
        if (QByteArray("135").contains(c.type))
            handOff.requestResourceArray = {work("w700051"), work("w700052")};
        if (QByteArray(c.type) == "4")
            handOff.requestResourceArray = {disk("700051")};
        if (c.photo)
            handOff.localResourceArray = {local("photo.jpg")};
        open(handOff);
        chooseClasses({1});
        if (composer->wordTextView()) {
            h->tap(composer->wordPlaceholderView());
            h->typeText(composer->wordTextView(), QStringLiteral("apple pie"));
        }
        if (composer->describeTextView())
            describe(QStringLiteral("读一读"));
        const QString classId = composer->classArray().first().toObject().value(QStringLiteral("classId")).toString();
        const QString type = QLatin1String(c.type);
        const qint64 before = heldTasks(server(), type, classId).count;
        const int sent = server().requestCount(kPublish);

        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kPublish, 1, zvtest::UnreliableNetwork::Loss::NoState);
        network.cutAnswer(kMyTasks, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        publishAndWait(sent + 1);
        ASSERT_EQ(h->hudTexts(), QStringList{ZVError::unansweredChangeText()});
        h->advance(2);

        const bool deadline = type != u"5" && type != u"6";
        if (deadline)
            h->tap(composer->threeDayButton());
        else
            h->typeText(composer->describeTextView(), QStringLiteral("，再读一遍"));
        ASSERT_NO_FATAL_FAILURE(publishAskingFirst());
        const HeldTasks held = heldTasks(server(), type, classId);
        EXPECT_EQ(held.count, before + 1);
        EXPECT_EQ(server().requestCount(kPublish), sent + 1);
        EXPECT_EQ(h->hudTexts(), QStringList{deadline ? keptWithDeadline(held.deadline) : kKeptWithoutDeadline});
        h->advance(2);
        EXPECT_EQ(nav->topViewController(), composer);
        if (deadline)
            EXPECT_TRUE(composer->threeDayButton()->isSelected());
        else
            EXPECT_EQ(composer->describeTextView()->text(), QStringLiteral("读一读，再读一遍"));
        h->advance(5);
    }
}

// The tasks listed on 云教学 with that text, once it has read what it asked for.
int listedOn(ZVCloudTeachViewController* home, const QString& content)
{
    return int(std::count_if(home->lists().begin(), home->lists().end(), [&](const auto& w) { return w && w->content() == content; }));
}

// The teacher's road: a Quilmo task of 秒的认识 for 三年级二班 from 云教学 (+, Quilmo, the lesson, its
// question set, 确定), 拍照, 一天; the answer to its publication is lost, and the school cannot be
// asked either: "网络异常，可放心重试". The composer is left (取消, or a swipe back), and 云教学 shows
// the task the school holds without a pull-down. A new composer from + for the same lesson and
// class, with the same text, published in each way of trying again: the school keeps one task,
// with the first deadline. The same publication is told with that deadline and goes back to
// 云教学; the one changed to 三天 is not sent, the teacher is told the school kept the earlier task
// with its deadline, and the form keeps 三天.
void Composer::publishAgainFromANewComposer(bool swipe)
{
    ZVCloudTeachViewController* home = openMathsHome();
    const auto read = [&] {
        waitFor([&] { return pendingReplies().isEmpty() && !home->tableView()->refreshHeader()->isRefreshing(); });
    };
    int serial = swipe ? 100 : 0;
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(std::string(swipe ? "swiped back, " : "取消, ") + name);
        const QString content = QStringLiteral("完成《秒的认识》挑战%1").arg(++serial);
        zvtest::beforeFirstSend(server(), retry);
        ASSERT_NO_FATAL_FAILURE(fillQuilmo(home, content));
        const QString classId = composer->classArray().first().toObject().value(QStringLiteral("classId")).toString();
        const qint64 before = heldTasks(server(), QStringLiteral("2"), classId).count;
        const int sent = server().requestCount(kPublish);
        {
            zvtest::UnreliableNetwork network(server());
            ASSERT_NO_FATAL_FAILURE(publishWithItsAnswerAndCheckLost(network, sent));
            EXPECT_EQ(heldTasks(server(), QStringLiteral("2"), classId).count, before + 1);
            h->advance(2);
        }

        if (swipe)
            h->drag({5, 300}, {250, 300});
        else
            h->tapBarItem(composer->navigationItem()->leftBarButtonItem());
        h->advance(1);
        ASSERT_EQ(nav->topViewController(), lessons);
        ASSERT_TRUE(h->tapBack(nav));
        h->advance(1);
        ASSERT_EQ(nav->topViewController(), home);
        read();
        EXPECT_EQ(listedOn(home, content), 1);

        zvtest::beforeRetry(server(), retry);
        ASSERT_NO_FATAL_FAILURE(fillQuilmo(home, content));
        const bool changed = retry == zvtest::LostRetry::Changed;
        if (changed)
            h->tap(composer->threeDayButton());
        ASSERT_NO_FATAL_FAILURE(publishAskingFirst());
        const HeldTasks held = heldTasks(server(), QStringLiteral("2"), classId);
        EXPECT_EQ(held.count, before + 1);
        EXPECT_EQ(held.days, 1);
        EXPECT_EQ(server().requestCount(kPublish), sent + 1);
        EXPECT_EQ(h->hudTexts(), QStringList{changed ? keptWithDeadline(held.deadline) : publishedWithDeadline(held.deadline)});
        h->advance(2);
        if (changed) {
            EXPECT_EQ(nav->topViewController(), composer);
            EXPECT_TRUE(composer->threeDayButton()->isSelected());
            EXPECT_FALSE(composer->oneDayButton()->isSelected());
            EXPECT_EQ(composer->describeTextView()->text(), content);
            nav->popToRootViewControllerAnimated(false);
            h->advance(1);
        }
        ASSERT_EQ(nav->topViewController(), home);
        read();
        EXPECT_EQ(listedOn(home, content), 1);
        h->advance(5);
    }
    server().setKeepsAnswers(true);
}

TEST_F(Composer, ALostPublicationTriedAgainFromANewComposerIsOneTask) { publishAgainFromANewComposer(false); }

// The same, the composer left by a swipe back.
TEST_F(Composer, ALostPublicationTriedAgainFromANewComposerAfterASwipeBackIsOneTask) { publishAgainFromANewComposer(true); }

// 同步课堂 for 三年级一班, its answer and the check after it lost: "网络异常，可放心重试". The app is
// closed and started again (the teacher signs in anew), or the teacher signs out and in again (赵老师
// signing in between, who is told nothing of it); 云教学 lists the task the school holds and says it
// went out. A new composer for the same lesson, class and text, published in each way of trying
// again (the same; with 三天; twenty minutes later; to a school that keeps no answers): the school
// is asked first and keeps one task. The same is told as published with its deadline and goes back
// to 云教学; the one changed to 三天 is not sent, the teacher is told the school kept the earlier task
// with its deadline, and the form keeps 三天.
void Composer::publishAgainAfter(Comeback comeback)
{
    ASSERT_NO_FATAL_FAILURE(useAppDatabase());
    int lesson = 0;
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(name);
        const ZVSendAccessoryHandOff handOff = synchronousClassroomOf(lesson++);
        const QString content = QStringLiteral("读一读，背一背（%1）").arg(QLatin1String(name));
        zvtest::beforeFirstSend(server(), retry);
        open(handOff);
        const Before was = fill({0}, content);
        ASSERT_FALSE(HasFatalFailure());
        {
            zvtest::UnreliableNetwork network(server());
            ASSERT_NO_FATAL_FAILURE(publishWithItsAnswerAndCheckLost(network, was.sent));
            h->advance(2);
            if (comeback == Comeback::Restart) {
                // The app ends with its screens, and starts again.
                h->open(new ui::ViewController());
                h->settle();
            }
        }
        composer = nullptr;
        if (comeback == Comeback::Restart) {
            ASSERT_TRUE(zvtest::restartApp(QStringLiteral("teacher")));
        } else {
            ASSERT_TRUE(shelltest::signOutAndSignIn(*h, QStringLiteral("newteacher")));
            EXPECT_TRUE(ZVTaskPublication::lostOfTeacher().isEmpty());
            auto* other = new ZVCloudTeachViewController();
            root = other;
            openScreen(other);
            waitFor([&] { return pendingReplies().isEmpty() && !other->tableView()->refreshHeader()->isRefreshing(); });
            EXPECT_EQ(h->hudTexts(), QStringList{}) << "another account is told nothing of it";
            ASSERT_TRUE(shelltest::signOutAndSignIn(*h, QStringLiteral("teacher")));
        }
        const HeldTasks held = heldTasks(server(), QStringLiteral("3"), was.classId);
        ASSERT_EQ(held.count, was.tasks + 1);

        auto* home = new ZVCloudTeachViewController();
        root = home;
        openScreen(home);
        waitFor([&] { return pendingReplies().isEmpty() && !home->tableView()->refreshHeader()->isRefreshing(); });
        EXPECT_EQ(listedOn(home, content), 1);
        EXPECT_EQ(h->hudTexts(), QStringList{publishedEarlierWithDeadline(held.deadline)});
        h->advance(5);

        zvtest::beforeRetry(server(), retry);
        composer = new ZVSendAccessoryViewController(handOff);
        nav->pushViewController(composer, false);
        h->advance(0.5);
        ASSERT_NO_FATAL_FAILURE(chooseClasses({0}));
        describe(content);
        const bool changed = retry == zvtest::LostRetry::Changed;
        if (changed)
            h->tap(composer->threeDayButton());
        ASSERT_NO_FATAL_FAILURE(publishAskingFirst());
        EXPECT_EQ(heldTasks(server(), QStringLiteral("3"), was.classId).count, was.tasks + 1);
        EXPECT_EQ(server().requestCount(kPublish), was.sent + 1);
        EXPECT_EQ(h->hudTexts(), QStringList{changed ? keptWithDeadline(held.deadline) : publishedWithDeadline(held.deadline)});
        h->advance(2);
        EXPECT_EQ(nav->topViewController(), changed ? static_cast<ui::ViewController*>(composer) : home);
        if (changed) {
            EXPECT_TRUE(composer->threeDayButton()->isSelected());
            EXPECT_FALSE(composer->isPublishing());
        }
        h->advance(5);
    }
    server().setKeepsAnswers(true);
}

TEST_F(Composer, ALostPublicationIsAskedAboutAfterARestartAndPublishedOnce) { publishAgainAfter(Comeback::Restart); }

TEST_F(Composer, ALostPublicationIsAskedAboutAfterASignOutAndSignInAndPublishedOnce) { publishAgainAfter(Comeback::SignOutAndIn); }

// The phone's storage cannot take what the app knows of a lost publication (the database file not
// to be written, or no database to be opened): nothing of it would be known after a restart, so the
// teacher is not told that trying again is safe across one. A try before the app is closed still
// asks the school first and makes one task.
TEST_F(Composer, ALostPublicationTheAppCannotKeepIsToldPlainlyAndATryBeforeClosingIsOneTask)
{
    enum class Refusal { ReadOnly, NotOpened };
    const std::pair<const char*, Refusal> cases[] = {{"a database file that cannot be written", Refusal::ReadOnly},
                                                     {"a database that cannot be opened", Refusal::NotOpened}};
    int lesson = 0;
    for (const auto& [name, refusal] : cases) {
        SCOPED_TRACE(name);
        const QString store = QDir(ZVCoreData::applicationDocumentsDirectory()).filePath(QStringLiteral("Zarvo.xcdatamodeld"));
        QFile::remove(store);
        if (refusal == Refusal::NotOpened) {
            QFile other(store);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("not a database");
        }
        const bool opened = zvtest::openAppDatabase();
        ASSERT_EQ(opened, refusal == Refusal::ReadOnly);
        m_database = true;
        if (refusal == Refusal::ReadOnly) {
            ASSERT_TRUE(zvtest::refuseAppDatabaseWrites(true));
        }

        const ZVSendAccessoryHandOff handOff = synchronousClassroomOf(lesson++);
        const QString content = QStringLiteral("读一读（%1）").arg(QString::fromUtf8(name));
        open(handOff);
        const Before was = fill({0}, content);
        ASSERT_FALSE(HasFatalFailure());
        {
            zvtest::UnreliableNetwork network(server());
            network.cutAnswer(kPublish, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            network.cutAnswer(kMyTasks, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
            publishAndWait(was.sent + 1);
        }
        EXPECT_EQ(h->hudTexts(), QStringList{ZVError::unkeptChangeText()});
        EXPECT_NE(ZVError::unkeptChangeText(), QStringLiteral("网络异常，可放心重试"));
        const HeldTasks held = heldTasks(server(), QStringLiteral("3"), was.classId);
        ASSERT_EQ(held.count, was.tasks + 1);
        h->advance(5);

        // Tried again from a new composer before the app is closed: asked first, one task.
        ASSERT_TRUE(h->tapBack(nav));
        h->advance(0.5);
        composer = new ZVSendAccessoryViewController(handOff);
        nav->pushViewController(composer, false);
        h->advance(0.5);
        ASSERT_NO_FATAL_FAILURE(chooseClasses({0}));
        describe(content);
        ASSERT_NO_FATAL_FAILURE(publishAskingFirst());
        EXPECT_EQ(server().requestCount(kPublish), was.sent + 1);
        EXPECT_EQ(heldTasks(server(), QStringLiteral("3"), was.classId).count, was.tasks + 1);
        EXPECT_EQ(h->hudTexts(), QStringList{publishedWithDeadline(held.deadline)});
        h->advance(7);

        platform::dispatch::waitForGlobal();
        zvtest::processEvents();
        ZVCoreData::instance().close();
    }
}

// A publication whose answer is lost while the school cannot be asked either, its composer left:
// 云教学 shows the task the school holds without a pull-down, and tells the teacher it went out,
// with its deadline, when it comes back into view; while the school still cannot be asked then,
// once it can (it asks again a while later); and when it was in view already (the composer was
// left before the answer came).
TEST_F(Composer, TheHomeShowsALostPublicationWithoutAPullDownOnceTheSchoolCanBeAsked)
{
    enum class Way { BackThenAsked, BackWhileTheSchoolCannotBeAsked, LeftBeforeTheAnswer };
    struct Case {
        const char* content;
        Way way;
        const char* lessonId;  // a lesson of its own for each: each is a task of its own
        const char* lessonName;
    };
    const Case cases[] = {
        {"读一读", Way::BackThenAsked, "70005", "4 古诗三首"},
        {"背一背", Way::BackWhileTheSchoolCannotBeAsked, "70006", "5 铺满金色巴掌的水泥道"},
        {"画一画", Way::LeftBeforeTheAnswer, "70007", "6 秋天的雨"},
    };
    const shelltest::Home shell = openHomeOn(QStringLiteral("云教学"));
    auto* home = qobject_cast<ZVCloudTeachViewController*>(shelltest::shownScreen(shell));
    ASSERT_NE(home, nullptr);
    nav = qobject_cast<ZVNavigationController*>(shell.container->contentViewController());
    ASSERT_NE(nav, nullptr);
    const auto read = [&] {
        waitFor([&] { return pendingReplies().isEmpty() && !home->tableView()->refreshHeader()->isRefreshing(); });
    };
    read();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const QString content = QString::fromUtf8(c.content);
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QStringLiteral("3");
        handOff.unitIdStr = QLatin1String(c.lessonId);
        handOff.lessonName = QString::fromUtf8(c.lessonName);
        composer = new ZVSendAccessoryViewController(handOff);
        nav->pushViewController(composer, false);
        h->advance(0.5);
        ASSERT_NO_FATAL_FAILURE(chooseClasses({1}));
        describe(content);
        const QString classId = composer->classArray().first().toObject().value(QStringLiteral("classId")).toString();
        const qint64 before = heldTasks(server(), QStringLiteral("3"), classId).count;
        const int sent = server().requestCount(kPublish);

        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kPublish, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        // The check after the lost answer, and for the second case 云教学's read as it comes back.
        network.cutAnswer(kMyTasks, c.way == Way::BackWhileTheSchoolCannotBeAsked ? 2 : 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        if (c.way == Way::LeftBeforeTheAnswer) {
            ASSERT_NO_FATAL_FAILURE(publishHeldThenLeave(network, home));
            ASSERT_EQ(listedOn(home, content), 0);
            network.releaseAnswers();
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kPublish, sent); }));
        } else {
            publishAndWait(sent + 1);
            EXPECT_EQ(h->hudTexts(), QStringList{ZVError::unansweredChangeText()});
            h->advance(2);
            h->tapBarItem(composer->navigationItem()->leftBarButtonItem());
            h->advance(0.5);
            ASSERT_EQ(nav->topViewController(), home);
        }
        EXPECT_EQ(heldTasks(server(), QStringLiteral("3"), classId).count, before + 1);
        read();
        if (c.way == Way::BackWhileTheSchoolCannotBeAsked) {
            EXPECT_EQ(network.answersCut(), 3);
            EXPECT_EQ(listedOn(home, content), 0);
            const int asked = server().requestCount(kMyTasks);
            h->advance(ZVCloudTeachViewController::kLostRetryDelay);
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMyTasks, asked); }));
            read();
        }
        // "Trying again is safe" is not the last word: the teacher is told the task went out.
        const QString told = publishedEarlierWithDeadline(heldTasks(server(), QStringLiteral("3"), classId).deadline);
        EXPECT_TRUE(zvtest::waitUntil([&] { return h->hudTexts() == QStringList{told}; })) << h->hudTexts().join(u',').toStdString();
        read();
        EXPECT_EQ(listedOn(home, content), 1);
        EXPECT_EQ(server().requestCount(kPublish), sent + 1);
        h->advance(5);
        // Shown once, it is not asked for again each time 云教学 comes into view, nor told again.
        const int asked = server().requestCount(kMyTasks);
        nav->pushViewController(new ui::ViewController(), false);
        h->advance(0.5);
        nav->popViewControllerAnimated(false);
        h->advance(0.5);
        read();
        EXPECT_EQ(server().requestCount(kMyTasks), asked);
        EXPECT_TRUE(h->hudTexts().isEmpty());
    }
}

// A composer left while its publication (一天) is on its way, and the same task begun in a new one
// with 三天: the second waits for the first's answer rather than making a task beside it, and when
// that answer comes the teacher is told the task that went out, by its deadline, not the form in view.
TEST_F(Composer, ThePublicationOfATaskStillOnItsWayIsNotSentAgainFromANewComposer)
{
    ASSERT_NO_FATAL_FAILURE(useAppDatabase());
    const shelltest::Home shell = openHomeOn(QStringLiteral("云教学"));
    auto* home = qobject_cast<ZVCloudTeachViewController*>(shelltest::shownScreen(shell));
    ASSERT_NE(home, nullptr);
    nav = qobject_cast<ZVNavigationController*>(shell.container->contentViewController());
    ASSERT_NE(nav, nullptr);
    const QString content = QStringLiteral("想一想");
    const auto openComposer = [&] {
        composer = new ZVSendAccessoryViewController(synchronousClassroomOf(3));
        nav->pushViewController(composer, false);
        h->advance(0.5);
    };
    openComposer();
    const Before was = fill({1}, content);
    ASSERT_FALSE(HasFatalFailure());

    zvtest::UnreliableNetwork network(server());
    ASSERT_NO_FATAL_FAILURE(publishHeldThenLeave(network, home));
    // Kept in the app's database until its answer comes: an app ended meanwhile finds it on its
    // next start and asks the school before publishing the task again.
    const QString draft = ZVTaskPublication::draftOf(QStringLiteral("70008"), QStringLiteral("3"));
    ZVLostChanges::forgetInMemory();
    EXPECT_TRUE(ZVLostChanges::lostOf(draft).has_value());

    // The first composer's answer is still held, so the class list is waited for by its own rows.
    openComposer();
    h->tap(composer->classView());
    h->advance(0.5);
    auto* picker = qobject_cast<ZVSelectClassViewController*>(nav->topViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        h->advance(0.05);
        return picker->mainTableView()->cellForRowAtIndexPath({1, 0}) != nullptr;
    }));
    h->tap(picker->mainTableView()->cellForRowAtIndexPath({1, 0}));
    h->tapBarItem(picker->navigationItem()->rightBarButtonItem());
    h->advance(0.5);
    ASSERT_EQ(nav->topViewController(), composer);
    describe(content);
    h->tap(composer->threeDayButton());
    publish();
    h->advance(0.5);
    EXPECT_TRUE(h->hudTexts().contains(ZVTaskPublication::onItsWayText())) << h->hudTexts().join(u',').toStdString();
    EXPECT_EQ(nav->topViewController(), composer);
    EXPECT_EQ(composer->describeTextView()->text(), content);

    // The first one's answer: the teacher, on the second composer with 三天, is told which task
    // went out, with its deadline, and the form stays as it is.
    network.releaseAnswers();
    ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kPublish, was.sent); }));
    h->settle();
    EXPECT_EQ(server().requestCount(kPublish), was.sent + 1);
    const HeldTasks held = heldTasks(server(), QStringLiteral("3"), was.classId);
    EXPECT_EQ(held.count, was.tasks + 1);
    EXPECT_EQ(held.days, 1);
    EXPECT_EQ(h->hudTexts(), QStringList{publishedEarlierWithDeadline(held.deadline)});
    EXPECT_FALSE(ZVLostChanges::lostOf(draft).has_value());
    h->advance(2);
    EXPECT_EQ(nav->topViewController(), composer);
    EXPECT_TRUE(composer->threeDayButton()->isSelected());
    EXPECT_FALSE(composer->isPublishing());
}

// After a lost publication the school holds (the check lost too), what the teacher changed would
// make a second task: it is not sent, the teacher is told the school kept the earlier task with
// its deadline, and the form keeps the change. The 发布 after that is one the teacher makes
// knowing it, and is sent. The same publication unchanged is told as published.
TEST_F(Composer, AChangeAfterALostPublicationTheSchoolHoldsIsNotSentAndStaysInTheForm)
{
    struct Case {
        const char* name;
        std::function<void(ZVSendAccessoryViewController*)> change;  // none: the same publication
        std::function<bool(ZVSendAccessoryViewController*)> kept;    // the form still shows the change
        qint64 days;                                                  // of the task sent knowingly
    };
    const Case cases[] = {
        {"unchanged", {}, {}, 1},
        {"完成期限 三天", [this](ZVSendAccessoryViewController* c) { h->tap(c->threeDayButton()); },
         [](ZVSendAccessoryViewController* c) { return c->threeDayButton()->isSelected() && c->requireCommitTimeStr() == u"2"; }, 3},
        {"the text", [this](ZVSendAccessoryViewController* c) { h->typeText(c->describeTextView(), QStringLiteral("，再读一遍")); },
         [](ZVSendAccessoryViewController* c) { return c->describeTextView()->text().endsWith(QStringLiteral("，再读一遍")); }, 1},
        {"作答方式 视频", [this](ZVSendAccessoryViewController* c) { h->tap(c->videoButton()); },
         [](ZVSendAccessoryViewController* c) { return c->videoButton()->isSelected() && c->requireCommitTypeStr() == u"5"; }, 1},
        {"a voice note", [](ZVSendAccessoryViewController* c) { c->completeWithInfo(nullptr, local("voice.mp3", "3")); },
         [](ZVSendAccessoryViewController* c) { return c->hasAudio() && !c->recordView()->isHidden(); }, 1},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QStringLiteral("4");
        handOff.unitIdStr = QStringLiteral("70005");
        handOff.lessonName = QStringLiteral("4 古诗三首");
        handOff.requestResourceArray = {disk("700051")};
        open(handOff);
        ASSERT_NO_FATAL_FAILURE(chooseClasses({0}));
        describe(QStringLiteral("读一读第%1首").arg(++serial));
        h->tap(composer->photoButton());
        const QString classId = composer->classArray().first().toObject().value(QStringLiteral("classId")).toString();
        const qint64 before = heldTasks(server(), QStringLiteral("4"), classId).count;
        const int sent = server().requestCount(kPublish);

        zvtest::UnreliableNetwork network(server());
        ASSERT_NO_FATAL_FAILURE(publishWithItsAnswerAndCheckLost(network, sent));
        h->advance(2);

        if (c.change)
            c.change(composer);
        ASSERT_NO_FATAL_FAILURE(publishAskingFirst());
        const HeldTasks held = heldTasks(server(), QStringLiteral("4"), classId);
        EXPECT_EQ(held.count, before + 1);
        EXPECT_EQ(held.days, 1);
        EXPECT_EQ(server().requestCount(kPublish), sent + 1);
        if (!c.change) {
            EXPECT_EQ(h->hudTexts(), QStringList{publishedWithDeadline(held.deadline)});
            h->advance(2);
            EXPECT_EQ(nav->topViewController(), root);
            continue;
        }
        EXPECT_EQ(h->hudTexts(), QStringList{keptWithDeadline(held.deadline)});
        h->advance(2);
        EXPECT_EQ(nav->topViewController(), composer);
        EXPECT_FALSE(composer->isPublishing());
        EXPECT_TRUE(c.kept(composer));

        // Told, the teacher sends it: a task of its own.
        publishAndWait(sent + 2);
        EXPECT_EQ(h->hudTexts(), QStringList{QStringLiteral("发布成功")});
        const HeldTasks after = heldTasks(server(), QStringLiteral("4"), classId);
        EXPECT_EQ(after.count, before + 2);
        EXPECT_EQ(after.days, c.days);
        h->advance(2);
        EXPECT_EQ(nav->topViewController(), root);
        h->advance(5);
    }
}

// 同步课堂 published to 三年级一班 and 三年级二班, its answer and the check after it lost; in the same
// composer the classes ticked are changed and 发布 tapped. The school holds the task for both
// classes, and no class gets it twice: the teacher is told so, naming the classes. Unticking 一班
// leaves nothing to send, and the teacher is taken back; with 四年级一班 ticked too, or instead of 一班,
// nothing is sent until the teacher, told, taps 发布 again, which publishes to 四年级一班 only. With the
// deadline changed as well, the form is another task, which the teacher then sends knowingly.
TEST_F(Composer, APublicationToOtherClassesAfterALostOneGoesOnlyToTheClassesWithoutIt)
{
    const QString first = QStringLiteral("301"), second = QStringLiteral("302"), fourth = QStringLiteral("401");
    signInTeacher();
    ASSERT_TRUE(zvtest::requestAccepted(QStringLiteral("member/teacherAddClass"), {{"classId", fourth}}));
    const ui::IndexPath firstRow(0, 0), fourthRow(0, 1);
    struct Case {
        const char* name;
        std::vector<ui::IndexPath> taps;  // on the picker, over 一班 and 二班 ticked
        bool threeDays;
        const char* told;           // after what the school holds
        QStringList sentKnowingly;  // the classes the 发布 after being told goes to; none: nothing goes
    };
    const Case cases[] = {
        // A class taken off cannot be: the school gave it the task already.
        {"一班 unticked", {firstRow}, false, "，这次的修改未发送", {}},
        {"四年级一班 ticked too", {fourthRow}, false, "，这次未发送；再次发布将只发给四年级一班", {fourth}},
        {"一班 unticked, 四年级一班 ticked", {firstRow, fourthRow}, false, "，这次未发送；再次发布将只发给四年级一班", {fourth}},
        {"一班 unticked and 三天", {firstRow}, true, "，这次的修改未发送", {second}},
    };
    int lesson = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(synchronousClassroomOf(lesson++));
        ASSERT_NO_FATAL_FAILURE(chooseClasses({0, 1}));
        ASSERT_EQ(ZVTaskPublication::classIdsOf(composer->classArray()), (QStringList{first, second}));
        describe(QString::fromUtf8(c.name));
        const auto count = [&](const QString& classId) { return heldTasks(server(), QStringLiteral("3"), classId).count; };
        const qint64 before[] = {count(first), count(second), count(fourth)};
        const int sent = server().requestCount(kPublish);
        {
            zvtest::UnreliableNetwork network(server());
            ASSERT_NO_FATAL_FAILURE(publishWithItsAnswerAndCheckLost(network, sent));
        }
        const QString deadline = heldTasks(server(), QStringLiteral("3"), first).deadline;
        h->advance(2);

        for (const ui::IndexPath& place : c.taps)
            ASSERT_NO_FATAL_FAILURE(tapClasses({place}));
        if (c.threeDays)
            h->tap(composer->threeDayButton());
        const QStringList ticked = ZVTaskPublication::classIdsOf(composer->classArray());
        ASSERT_NO_FATAL_FAILURE(publishAskingFirst());
        EXPECT_EQ(server().requestCount(kPublish), sent + 1);
        EXPECT_EQ(count(first), before[0] + 1);
        EXPECT_EQ(count(second), before[1] + 1);
        EXPECT_EQ(count(fourth), before[2]);
        const QString held = QStringLiteral("学校已收到上次发布给三年级一班、三年级二班的任务（最晚提交时间:") + deadline + QStringLiteral("）");
        EXPECT_EQ(h->hudTexts(), QStringList{held + QString::fromUtf8(c.told)});
        h->advance(2);
        // What the teacher changed was not sent: the form stays as they left it.
        ASSERT_EQ(nav->topViewController(), composer);
        EXPECT_FALSE(composer->isPublishing());
        EXPECT_EQ(composer->threeDayButton()->isSelected(), c.threeDays);
        EXPECT_EQ(ZVTaskPublication::classIdsOf(composer->classArray()), ticked);

        // Told, the teacher publishes again: to the classes that do not have the task, or, changed,
        // as a task of its own; with only a class taken off, nothing goes and the composer closes on
        // what the school holds.
        if (c.sentKnowingly.isEmpty()) {
            publish();
            h->settle();
            EXPECT_EQ(server().requestCount(kPublish), sent + 1);
            EXPECT_EQ(h->hudTexts(), QStringList{held});
        } else {
            publishAndWait(sent + 2);
            EXPECT_EQ(h->hudTexts(), QStringList{QStringLiteral("发布成功")});
            EXPECT_EQ(ZVTaskPublication::classIdsOf(server().lastRequest(kPublish).keys.value(QStringLiteral("classes")).toArray()), c.sentKnowingly);
        }
        EXPECT_EQ(count(first), before[0] + 1);
        EXPECT_EQ(count(second), before[1] + 1 + (c.threeDays ? 1 : 0));
        EXPECT_EQ(count(fourth), before[2] + (c.sentKnowingly.contains(fourth) ? 1 : 0));
        h->advance(2);
        EXPECT_EQ(nav->topViewController(), root);
        h->advance(5);
    }
}

// A publication whose answer is lost is settled at once by the teacher's list: a task the school
// made is told as published, with its deadline, and the composer goes back; one it did not make
// leaves the form for the next 发布, which publishes it once.
TEST_F(Composer, ALostPublicationIsSettledAtOnceByWhatTheSchoolHolds)
{
    using Loss = zvtest::UnreliableNetwork::Loss;
    struct Case {
        const char* name;
        std::optional<Loss> loss;  // none: the connection drops before the school applies it
        const char* lessonId;
        const char* lessonName;
    };
    const Case cases[] = {
        {"cut after the head", Loss::CutAfterHead, "70005", "4 古诗三首"},
        {"a gateway's error", Loss::ServerError, "70006", "5 铺满金色巴掌的水泥道"},
        {"a gateway's page", Loss::NotJSON, "70007", "6 秋天的雨"},
        {"a gateway's JSON without a state", Loss::NoState, "70008", "7 听听,秋的声音"},
        {"dropped before the school", std::nullopt, "70001", "1 大青树下的小学"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPreview(c.lessonId, c.lessonName);
        chooseClasses({0});
        const QString classId = composer->classArray().first().toObject().value(QStringLiteral("classId")).toString();
        const qint64 before = heldTasks(server(), QStringLiteral("1"), classId).count;
        const int sent = server().requestCount(kPublish);
        zvtest::UnreliableNetwork network(server());
        if (c.loss)
            network.cutAnswer(kPublish, 1, *c.loss);
        else  // the transport's own second send too
            for (int i = 0; i < 2; ++i)
                server().queueFault(kPublish, dev::Fault::Drop);
        publishAndWait(sent + 1);
        if (c.loss) {
            const HeldTasks held = heldTasks(server(), QStringLiteral("1"), classId);
            EXPECT_EQ(held.count, before + 1);
            EXPECT_EQ(h->hudTexts(), QStringList{publishedWithDeadline(held.deadline)});
            h->advance(2);
            EXPECT_EQ(nav->topViewController(), root);
        } else {
            EXPECT_EQ(h->hudTexts(), QStringList{ZVError::unansweredChangeText()});
            EXPECT_EQ(heldTasks(server(), QStringLiteral("1"), classId).count, before);
            EXPECT_EQ(nav->topViewController(), composer);
            h->advance(2);
            publishAndWait(server().requestCount(kPublish) + 1);
            EXPECT_EQ(h->hudTexts(), QStringList{QStringLiteral("发布成功")});
            EXPECT_EQ(heldTasks(server(), QStringLiteral("1"), classId).count, before + 1);
        }
        h->advance(5);
    }
}

// A publication whose answer the network loses: the transport sends it again, and the school
// answers as the first time; one homework, and "发布成功" once.
TEST_F(Composer, APublicationWhoseAnswerIsLostOnTheWayPublishesOneHomework)
{
    fillSynchronousClassroom();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM homework");
    const qint64 before = zvtest::rowCount(server(), count);
    zvtest::UnreliableNetwork network(server());
    network.cutAnswer(kPublish);
    publishAndWait();
    EXPECT_EQ(network.answersCut(), 1);
    EXPECT_EQ(server().requestCount(kPublish), 2);
    EXPECT_EQ(h->hudTexts(), QStringList{QStringLiteral("发布成功")});
    EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
}

TEST_F(Composer, SuccessToastsThenReloadsTheHomeAndGoesBackToTheRoot)
{
    open("3");
    chooseClasses({0});
    describe(QStringLiteral("同步课堂"));
    int posted = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("RequestCloudTeachData"), [&](const auto&) { ++posted; });
    publishAndWait();
    EXPECT_EQ(h->hudText(), QStringLiteral("发布成功"));
    h->advance(0.9);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(nav->topViewController(), composer);
    h->advance(0.2);
    EXPECT_EQ(posted, 1);
    h->advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
}

// A task published from 云教学's road shows on 作业管理, which kept its list in a stack of its own,
// when the teacher comes back to it.
TEST_F(Composer, APublishedTaskShowsOnTheHomeworkListWhenTheTeacherComesBack)
{
    const shelltest::Home home = openHomeOn(QStringLiteral("作业管理"));
    auto* manage = qobject_cast<ZVWorkManageViewController*>(shelltest::shownScreen(home));
    ASSERT_NE(manage, nullptr);
    const auto listed = [&] {
        waitFor([&] { return pendingReplies().isEmpty() && !manage->tableView()->refreshHeader()->isRefreshing(); });
        QStringList contents;
        for (const auto& w : manage->listOfTab(0))
            contents << (w ? w->content() : QString());
        return contents;
    };
    const QString task = QStringLiteral("课后读一读《秋天的雨》");
    ASSERT_FALSE(listed().contains(task));

    ASSERT_TRUE(shelltest::chooseMenuRow(*h, home, QStringLiteral("云教学")));
    nav = qobject_cast<ZVNavigationController*>(home.container->contentViewController());
    ASSERT_NE(nav, nullptr);
    root = nav->topViewController();
    ZVSendAccessoryHandOff handOff;
    handOff.taskType = QStringLiteral("3");
    handOff.unitIdStr = QStringLiteral("70005");
    composer = new ZVSendAccessoryViewController(handOff);
    nav->pushViewController(composer, false);
    h->advance(0.5);
    chooseClasses({1});
    describe(task);
    publishAndWait();
    h->advance(2);
    ASSERT_EQ(nav->topViewController(), root);

    ASSERT_TRUE(shelltest::chooseMenuRow(*h, home, QStringLiteral("作业管理")));
    EXPECT_TRUE(listed().contains(task));
}

// One publication, as the teacher makes it from 云教学's road, reloads 云教学 once: when the composer
// goes back to it a second later, and when the teacher went back to it before the school answered
// (the home in view hears of the change, and of the published task a second later). Counted once
// every delay has long run out and every answer has come.
TEST_F(Composer, OnePublicationReloadsTheHomeOnceInViewAndOnTheWayBack)
{
    const QString tasks = QStringLiteral("cloudteach/GetMyTasks");
    const shelltest::Home home = openHomeOn(QStringLiteral("云教学"));
    nav = qobject_cast<ZVNavigationController*>(home.container->contentViewController());
    ASSERT_NE(nav, nullptr);
    auto* teach = qobject_cast<ZVCloudTeachViewController*>(nav->topViewController());
    ASSERT_NE(teach, nullptr);
    root = teach;
    const auto settled = [&] {
        for (int i = 0; i < 40; ++i)
            h->advance(0.25);
        waitFor([&] { return pendingReplies().isEmpty() && !teach->tableView()->refreshHeader()->isRefreshing(); });
        h->advance(1);
    };
    settled();
    ASSERT_FALSE(teach->lists().isEmpty());

    for (const bool backBeforeTheAnswer : {false, true}) {
        SCOPED_TRACE(backBeforeTheAnswer ? "back on 云教学 before the answer" : "the composer goes back");
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QStringLiteral("3");
        handOff.unitIdStr = QStringLiteral("70005");
        composer = new ZVSendAccessoryViewController(handOff);
        nav->pushViewController(composer, true);
        h->advance(0.5);
        chooseClasses({0});
        describe(backBeforeTheAnswer ? QStringLiteral("读一读") : QStringLiteral("写一写"));
        settled();
        const int before = server().requestCount(tasks);
        const int published = server().requestCount(kPublish);
        if (backBeforeTheAnswer) {
            zvtest::UnreliableNetwork network(server());
            ASSERT_NO_FATAL_FAILURE(publishHeldThenLeave(network, teach));
            network.releaseAnswers();
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kPublish, published); }));
        } else {
            publishAndWait(published + 1);
        }
        settled();
        EXPECT_EQ(nav->topViewController(), teach);
        EXPECT_EQ(server().requestCount(tasks), before + 1);
        EXPECT_EQ(teach->lists().first()->content(), backBeforeTheAnswer ? QStringLiteral("读一读") : QStringLiteral("写一写"));
    }
}

TEST_F(Composer, RefusalsAndNetworkFaultsKeepTheFormForAnotherTry)
{
    struct Case {
        QJsonObject answer;  // empty: a dropped connection
        const char16_t* shown;
    };
    const Case cases[] = {{{{"state", "0"}, {"message", ""}}, u"加载失败"},
                          {{{"state", "0"}, {"message", "班级已解散"}}, u"班级已解散"},
                          {{}, u"网络异常，可放心重试"}};
    open("3");
    chooseClasses({0});
    describe(QStringLiteral("同步课堂"));
    int count = 0;
    for (const Case& c : cases) {
        if (c.answer.isEmpty())
            server().queueFault(kPublish, dev::Fault::Drop);
        else
            server().queueAnswer(kPublish, c.answer);
        publishAndWait(++count);
        EXPECT_EQ(h->hudText(), QString::fromUtf16(c.shown));
        EXPECT_FALSE(composer->isPublishing());
        EXPECT_EQ(nav->topViewController(), composer);
        EXPECT_EQ(composer->describeTextView()->text(), QStringLiteral("同步课堂"));
        h->advance(1);
    }
}

TEST_F(Composer, TheWordsBoxStopsAtFifteenWordsEvenForAPaste)
{
    open("7");
    EXPECT_EQ(composer->wordNumLabel()->text(), QStringLiteral("15"));
    h->tap(composer->wordPlaceholderView());
    const QString fourteen = QStringLiteral("a b c d e f g h i j k l m n");
    h->typeText(composer->wordTextView(), fourteen);
    EXPECT_EQ(composer->wordNumLabel()->text(), QStringLiteral("1"));
    EXPECT_TRUE(composer->wordPlaceholderView()->isHidden());

    // A paste that would carry the box past the limit is refused whole.
    QApplication::clipboard()->setText(QStringLiteral(" o p q"));
    QTest::keyClick(composer->wordTextView()->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(composer->wordTextView()->text(), fourteen);

    h->typeText(composer->wordTextView(), QStringLiteral(" ox"));
    EXPECT_EQ(composer->wordNumLabel()->text(), QStringLiteral("0"));
    h->typeText(composer->wordTextView(), QStringLiteral("x z"));  // the last word grows; a new one is refused
    EXPECT_EQ(composer->wordTextView()->text(), fourteen + QStringLiteral(" oxx "));
    QTest::keyClick(composer->wordTextView()->editor(), Qt::Key_Backspace);
    EXPECT_EQ(composer->wordTextView()->text(), fourteen + QStringLiteral(" oxx"));
    EXPECT_EQ(composer->wordNumLabel()->text(), QStringLiteral("0"));
}

TEST_F(Composer, TheFileTypeFollowsTheExtensionAndAFileKeepsItsName)
{
    const std::pair<const char*, const char*> cases[] = {{"png", "6"}, {"jpg", "6"}, {"mp3", "5"}, {"jpeg", "4"},
                                                          {"JPG", "4"}, {"mp4", "4"}, {"wav", "4"}, {"", "4"}};
    for (const auto& [extension, code] : cases)
        EXPECT_EQ(ZVSendAccessoryViewController::fileTypeForExtension(QLatin1String(extension)), QLatin1String(code)) << extension;

    XFFileEntity entity = XFFileEntity::initWithPath(QStringLiteral("/tmp/a.mp3"));
    entity.fileType = QStringLiteral("mp3");
    const QJsonObject first = ZVSendAccessoryViewController::fileRecord(entity);
    zvtest::advance(0.01);
    EXPECT_EQ(ZVSendAccessoryViewController::fileRecord(entity).value("filename"), first.value("filename"));
    EXPECT_EQ(entity.filename(), first.value("filename").toString());
}

TEST_F(Composer, TheSavedFormGoesToThePickerAndComesBackInTheNextComposer)
{
    QList<QVariantMap> handedBack;
    ZVSendAccessoryHandOff handOff;
    handOff.taskType = QStringLiteral("2");
    handOff.unitIdStr = QStringLiteral("70005");
    handOff.saveDataDic = std::make_shared<QVariantMap>();
    handOff.sendAccessoryBlock = [&](const QVariantMap& form) { handedBack.append(form); };
    open(handOff);
    chooseClasses({1, 0});
    describe(QStringLiteral("读课文"));
    h->tap(composer->videoButton());
    h->tap(composer->fiveDayButton());
    composer->completeWithInfo(nullptr, local("voice.mp3", "9"));
    h->tap(composer->selectDateButton());
    h->settle();
    ASSERT_NE(composer->datePicker(), nullptr);
    const QDateTime picked = QDateTime::currentDateTime().addDays(2);
    composer->datePicker()->setDate(picked);
    h->tap(composer->datePicker()->sureButton());
    h->settle();
    EXPECT_EQ(composer->sendHomeworkDate()->text(), picked.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(composer->workTypeStr(), QStringLiteral("0"));
    h->screenshot(QStringLiteral("cloudteach_composer_saved"));

    h->tap(composer->selectAccessoryView());
    h->advance(0.5);
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(nav->topViewController(), root);
    const QVariantMap form = handedBack.first();
    EXPECT_EQ(form.value("content").toString(), QStringLiteral("读课文"));
    EXPECT_EQ(form.value("requireCommitType").toString(), QStringLiteral("4"));
    EXPECT_EQ(form.value("requireCommitTime").toString(), QStringLiteral("5"));
    EXPECT_EQ(form.value("recordTime").toString(), QStringLiteral("9"));

    // The next composer restores it.
    handOff.saveDataDic = std::make_shared<QVariantMap>(form);
    open(handOff);
    EXPECT_EQ(composer->classNumLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(composer->classArray().size(), 2);
    EXPECT_EQ(composer->describeTextView()->text(), QStringLiteral("读课文"));
    EXPECT_TRUE(composer->placeholderView()->isHidden());
    EXPECT_TRUE(composer->hasAudio());
    EXPECT_EQ(composer->recordTimeLabel()->text(), QStringLiteral("9"));
    EXPECT_TRUE(composer->videoButton()->isSelected());
    EXPECT_FALSE(composer->photoButton()->isSelected());
    EXPECT_TRUE(composer->fiveDayButton()->isSelected());
    EXPECT_FALSE(composer->oneDayButton()->isSelected());
    EXPECT_EQ(composer->sendHomeworkDate()->text(), picked.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(composer->publishTimeStr(), QString::number(picked.toMSecsSinceEpoch()));
    // Reopening the picker shows the earlier choice.
    ZVSelectClassViewController* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->arrayForIndexPathOfSelectData, (QList<ui::IndexPath>{{1, 0}, {0, 0}}));
    EXPECT_TRUE(picker->allClassButton()->isSelected());
}

TEST_F(Composer, ADeletedVoiceNoteIsNeitherSavedNorRestoredAndSpokenEnglishNeverRestores)
{
    QVariantMap handed;
    ZVSendAccessoryHandOff handOff;
    handOff.taskType = QStringLiteral("3");
    handOff.sendAccessoryBlock = [&](const QVariantMap& form) { handed = form; };
    open(handOff);
    composer->completeWithInfo(nullptr, local("voice.mp3", "3"));
    h->tap(composer->deleteRecordButton());
    EXPECT_TRUE(composer->recordView()->isHidden());
    h->tap(composer->selectAccessoryView());
    h->advance(0.5);
    EXPECT_FALSE(handed.contains("audioContentArray"));
    handOff.saveDataDic = std::make_shared<QVariantMap>(handed);
    open(handOff);
    EXPECT_FALSE(composer->hasAudio());
    EXPECT_TRUE(composer->recordView()->isHidden());

    ZVSendAccessoryHandOff spoken;
    spoken.taskType = QStringLiteral("7");
    spoken.saveDataDic = std::make_shared<QVariantMap>(QVariantMap{{"content", "x"}, {"classes", QVariantList{QVariantMap{{"classId", "302"}}}}});
    open(spoken);
    EXPECT_EQ(composer->classNumLabel()->text(), QStringLiteral("0"));
    EXPECT_TRUE(composer->describeTextView()->text().isEmpty());
    // Without a block to call the composer still just goes back.
    composer->didClickButtonForSelectAccessory();
    h->advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(Composer, TheDateSheetKeepsTheLaterPickAndItsCancelChangesNothing)
{
    open("4");
    const QDateTime first = QDateTime::currentDateTime().addDays(1), second = first.addDays(3);
    for (const QDateTime& date : {first, second}) {
        h->tap(composer->selectDateButton());
        h->settle();
        ASSERT_NE(composer->datePicker(), nullptr);
        EXPECT_TRUE(composer->datePicker()->hasMin());
        composer->datePicker()->setDate(date);
        h->tap(composer->datePicker()->sureButton());
        h->advance(0.5);
    }
    EXPECT_EQ(composer->sendHomeworkDate()->text(), second.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(composer->publishTimeStr(), QString::number(second.toMSecsSinceEpoch()));
    h->tap(composer->selectDateButton());
    h->settle();
    composer->datePicker()->setDate(first);
    h->tap(composer->datePicker()->cancelButton());
    h->advance(0.5);
    EXPECT_EQ(composer->date(), second);
    EXPECT_EQ(composer->workTypeStr(), QStringLiteral("0"));
    EXPECT_EQ(composer->datePicker(), nullptr) << "a new sheet is made for each pick";
}

TEST_F(Composer, TheNoticeOverlayCoversTheWindowAndATapOutsideTheBoxesClosesTheKeyboard)
{
    open("7");
    EXPECT_TRUE(composer->inputNoticeView()->isHidden());
    h->tap(composer->noticeView()->subviews().first());
    h->advance(0.4);
    EXPECT_FALSE(composer->inputNoticeView()->isHidden());
    EXPECT_EQ(composer->inputNoticeView()->frameInWindow(), h->window()->bounds());
    EXPECT_TRUE(h->hasText(QStringLiteral("我知道了")));
    h->screenshot(QStringLiteral("cloudteach_composer_notice"));
    ASSERT_TRUE(h->tap(h->findViewWithText(QStringLiteral("我知道了"))));
    h->advance(0.4);
    EXPECT_TRUE(composer->inputNoticeView()->isHidden());

    h->tap(composer->placeholderView());
    EXPECT_TRUE(composer->describeTextView()->isFirstResponder());
    EXPECT_EQ(composer->view()->gestureRecognizers().size(), 1);
    h->tapAt({200, composer->sendHomeworkTimeView()->frameInWindow().minY() + 20});
    EXPECT_FALSE(composer->describeTextView()->isFirstResponder());
    EXPECT_TRUE(composer->view()->gestureRecognizers().isEmpty());
}

// What the teacher types starts where the box's placeholder words did, in both boxes.
TEST_F(Composer, TypedTextStartsWhereEachBoxsPlaceholderDoes)
{
    struct Case {
        const char* type;
        ui::TextView* (ZVSendAccessoryViewController::*box)() const;
        ui::View* (ZVSendAccessoryViewController::*cover)() const;
    };
    const Case cases[] = {
        {"4", &ZVSendAccessoryViewController::describeTextView, &ZVSendAccessoryViewController::placeholderView},
        {"7", &ZVSendAccessoryViewController::describeTextView, &ZVSendAccessoryViewController::placeholderView},
        {"7", &ZVSendAccessoryViewController::wordTextView, &ZVSendAccessoryViewController::wordPlaceholderView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        open(c.type);
        ui::View* cover = (composer->*c.cover)();
        ASSERT_FALSE(cover->subviews().isEmpty());
        ui::View* words = cover->subviews().first();
        ui::TextView* box = (composer->*c.box)();
        EXPECT_NEAR(zvtest::textStartInWindow(box), words->frameInWindow().x(), 1.0);
        h->typeText(box, QStringLiteral("a"));
        EXPECT_NEAR(zvtest::textStartInWindow(box), words->frameInWindow().x(), 1.0) << "once typed";
    }
}

// "单词输入须知" starts at the form's left margin, as the caption of every other row does.
TEST_F(Composer, TheWordsNoticeStartsWhereTheOtherRowsDo)
{
    open("7");
    auto* notice = qobject_cast<ui::Button*>(composer->noticeView()->subviews().first());
    ASSERT_NE(notice, nullptr);
    ui::View* caption = h->findViewWithText(QStringLiteral("发布班级"));
    ASSERT_NE(caption, nullptr);
    const QImage shot = h->window()->grab().toImage();
    const double scale = shot.devicePixelRatio();
    // The first column of the button that carries its blue title.
    const ui::Rect area = notice->frameInWindow();
    double ink = -1;
    for (int x = int(area.minX() * scale); x < int(area.maxX() * scale) && ink < 0; ++x)
        for (int y = int(area.minY() * scale); y < int(area.maxY() * scale); ++y)
            if (qBlue(shot.pixel(x, y)) - qRed(shot.pixel(x, y)) > 80) {
                ink = x / scale;
                break;
            }
    ASSERT_GE(ink, 0) << "the title is drawn";
    EXPECT_NEAR(ink, caption->frameInWindow().x(), 2.0);
}

// The notice's text starts under the card's top edge, with no blank band above it, and ends
// above "我知道了".
TEST_F(Composer, TheNoticeCardIsAsTallAsItsText)
{
    open("7");
    h->tap(composer->noticeView()->subviews().first());
    h->advance(0.4);
    ASSERT_FALSE(composer->inputNoticeView()->isHidden());
    ui::View* card = composer->inputNoticeView()->subviews().first();
    ui::View* close = h->findViewWithText(QStringLiteral("我知道了"));
    ASSERT_NE(close, nullptr);
    const ui::Rect box = card->frameInWindow();
    const QImage shot = h->window()->grab().toImage();
    const double scale = shot.devicePixelRatio();
    // The rows of the card that carry the notice's dark text.
    double first = -1, last = -1;
    for (int y = int(box.y() * scale); y < int(close->frameInWindow().y() * scale); ++y)
        for (int x = int((box.x() + 10) * scale); x < int((box.maxX() - 10) * scale); ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y / scale;
                last = y / scale;
                break;
            }
    ASSERT_GE(first, 0);
    EXPECT_LE(first - box.y(), 24);
    EXPECT_LE(close->frameInWindow().y() - last, 24);
    EXPECT_LE(close->frameInWindow().maxY(), box.maxY());
    h->screenshot(QStringLiteral("cloudteach_composer_notice_card"));
}

// The microphone of the description shows its whole add-voice drawing inside the button, not
// the middle of a larger one (a grey square behind a microphone cut at the edges).
TEST_F(Composer, TheMicrophoneFitsItsButton)
{
    open("4");
    ASSERT_NE(composer->recordButton(), nullptr);
    const QImage shot = h->window()->grab().toImage();
    const ui::Rect button = composer->recordButton()->frameInWindow();
    const double margin = cloudteachtest::symbolMargin(shot, button);
    EXPECT_LT(margin, 0.5) << "a microphone is drawn";
    EXPECT_GE(margin, 0.25);
}

// The whole road's end: what the teacher publishes reaches the student's "云作业" list.
TEST_F(Composer, APublishedTaskReachesTheStudentsHomeworkList)
{
    registerCloudWorkScreens();
    open("2");
    chooseClasses({1});  // 三年级二班, the demo student's class
    describe(QStringLiteral("背诵《秋天的雨》第二段"));
    h->tap(composer->photoButton());
    publishAndWait();
    EXPECT_EQ(h->hudText(), QStringLiteral("发布成功"));
    h->advance(1.5);
    qint64 held = 0;
    server().withState([&](dev::DevState& s) {
        held = dev::Sql::scalar(s, QStringLiteral("SELECT COUNT(*) FROM homework WHERE content = ?"), {QStringLiteral("背诵《秋天的雨》第二段")}, 0).toLongLong();
    });
    EXPECT_EQ(held, 1);

    h.reset();
    auto student = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    ZVCloudHomeworkViewController* list = openStudentsList(*student);
    ASSERT_NE(list, nullptr);
    QStringList contents;
    for (const auto& w : list->listOfTab(0))
        contents << w->content();
    EXPECT_TRUE(contents.contains(QStringLiteral("背诵《秋天的雨》第二段"))) << contents.join(u'|').toStdString();
    EXPECT_TRUE(student->hasText(QStringLiteral("背诵《秋天的雨》第二段")));
    student->screenshot(QStringLiteral("cloudteach_published_in_student_list"));
}

// Chosen cloud works, chosen resources and a voice note reach the student: the list's card
// carries the resources and the voice note; the homework behind the detail holds the works.
TEST_F(Composer, ChosenWorksResourcesAndTheVoiceNoteReachTheStudentsListAndDetail)
{
    struct Case {
        const char* type;
        const char* content;
        std::function<QList<std::shared_ptr<ZVModel>>()> chosen;
        QStringList items;
    };
    const Case cases[] = {
        {"3", "同步练习", [] { return QList<std::shared_ptr<ZVModel>>{work("w700051"), work("w700052")}; },
         {QStringLiteral("4 古诗三首 课前预习"), QStringLiteral("4 古诗三首 课后练习")}},
        {"4", "看课件再写感想", [] { return QList<std::shared_ptr<ZVModel>>{disk("700052")}; }, {QStringLiteral("资源")}},
    };
    registerCloudWorkScreens();
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QLatin1String(c.type);
        handOff.unitIdStr = QStringLiteral("70005");
        handOff.requestResourceArray = c.chosen();
        open(handOff);
        chooseClasses({1});
        describe(QString::fromUtf8(c.content));
        h->tap(composer->recordButton());
        h->settle();
        for (QObject* child : h->window()->findChildren<ZVSoundRecordView*>())
            qobject_cast<ZVSoundRecordView*>(child)->removeFromSuperview();
        composer->completeWithInfo(nullptr, local("voice.mp3", "7"));
        h->settle();
        publishAndWait(++sent);
        EXPECT_EQ(h->hudText(), QStringLiteral("发布成功"));
        h->advance(1.5);
        h.reset();
    }

    auto student = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
    ZVCloudHomeworkViewController* list = openStudentsList(*student, 2);
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::shared_ptr<ZVWork> card;
        QStringList contents;
        for (const auto& w : list->listOfTab(0)) {
            contents << w->content();
            if (w->content() == QString::fromUtf8(c.content))
                card = w;
        }
        ASSERT_TRUE(card) << contents.join(u'|').toStdString();
        EXPECT_TRUE(card->hasAudio());
        if (QByteArray(c.type) == "4") {
            ASSERT_EQ(card->resources.size(), 1);
            EXPECT_EQ(card->resources[0]->fileName, QStringLiteral("4 古诗三首 板书设计.png"));
        }
        // The homework the student's detail reads holds the works, or the resources.
        QStringList items;
        server().withState([&](dev::DevState& s) {
            const QString workId = dev::Sql::scalar(s, QStringLiteral("SELECT work_id FROM homework WHERE content = ?"), {QString::fromUtf8(c.content)}).toString();
            const dev::DevHomework w = dev::DevHomeworkStore(s).homework(workId);
            for (const QJsonValue v : w.items)
                items << v.toObject().value("itemContext").toString();
            if (!w.files.isEmpty())
                items << QStringLiteral("资源");
        });
        EXPECT_EQ(items, c.items);
    }
    student->screenshot(QStringLiteral("cloudteach_published_with_content_in_student_list"));
}

// A publication answered after the teacher has left the composer (while the school was slow, or
// while its photo went up): the window tells how it went (a task taken as the earlier one, with
// its deadline where it has one, the teacher being elsewhere), and a task the school took is listed
// on 云教学, where the teacher is back, and on 作业管理, without a pull-down.
TEST_F(Composer, APublicationAnsweredAfterTheComposerHasGoneIsToldOnTheWindowAndListed)
{
    enum class Answer { Taken, Refused, Lost };
    struct Case {
        const char* content;
        Answer answer;
        bool photo;  // the composer is left while the photo goes up
        const char16_t* toast;
    };
    const Case cases[] = {
        {"读一读《秋天的雨》", Answer::Taken, false, u"上次发布的任务发布成功，最晚提交时间:"},
        {"抄写《秋天的雨》的板书", Answer::Taken, true, u"上次发布的任务发布成功"},
        {"背一背《秋天的雨》", Answer::Refused, false, u"班级已解散"},
        {"画一画《秋天的雨》", Answer::Lost, false, u"上次发布的任务发布成功，最晚提交时间:"},
    };
    const shelltest::Home home = openHomeOn(QStringLiteral("云教学"));
    auto* teach = qobject_cast<ZVCloudTeachViewController*>(shelltest::shownScreen(home));
    ASSERT_NE(teach, nullptr);
    nav = qobject_cast<ZVNavigationController*>(home.container->contentViewController());
    ASSERT_NE(nav, nullptr);
    const auto contents = [&](const QList<std::shared_ptr<ZVWork>>& works) {
        QStringList texts;
        for (const auto& w : works)
            texts << (w ? w->content() : QString());
        return texts;
    };
    const auto listedOnTheHome = [&] {
        waitFor([&] { return pendingReplies().isEmpty() && !teach->tableView()->refreshHeader()->isRefreshing(); });
        return contents(teach->lists());
    };
    listedOnTheHome();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const QString content = QString::fromUtf8(c.content);
        ZVSendAccessoryHandOff handOff;
        handOff.taskType = QLatin1String(c.photo ? "6" : "3");
        handOff.unitIdStr = QStringLiteral("70005");
        if (c.photo)
            handOff.localResourceArray = {local("photo.jpg")};
        composer = new ZVSendAccessoryViewController(handOff);
        nav->pushViewController(composer, false);
        h->advance(0.5);
        chooseClasses({1});
        describe(content);

        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(kPublish);
        if (c.answer == Answer::Refused)
            server().queueAnswer(kPublish, {{"state", "0"}, {"message", "班级已解散"}});
        if (c.answer == Answer::Lost)
            network.cutAnswer(kPublish, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int before = server().requestCount(kPublish);
        QPointer<ZVSendAccessoryViewController> gone(composer);
        publish();
        if (c.photo)  // before the upload has come back
            nav->popViewControllerAnimated(false);
        // The record goes out a quarter second (virtual clock) after the upload.
        ASSERT_TRUE(zvtest::waitUntil([&] {
            if (network.answersHeld() == 1)
                return true;
            zvtest::advance(0.05);
            return false;
        }));
        if (!c.photo) {
            ASSERT_TRUE(h->tapBack(nav));
        }
        h->advance(0.5);
        ASSERT_EQ(nav->topViewController(), teach);
        ASSERT_TRUE(zvtest::waitUntil([&] { return gone.isNull(); }));

        network.releaseAnswers();
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kPublish, before); }));
        const QStringList toasts = h->hudTexts();
        EXPECT_TRUE(std::any_of(toasts.begin(), toasts.end(), [&](const QString& t) { return t.startsWith(QString::fromUtf16(c.toast)); }))
            << toasts.join(u',').toStdString();
        h->advance(1.5);
        // A lost answer is settled by the school's list, which holds the task.
        if (c.answer != Answer::Refused) {
            EXPECT_TRUE(listedOnTheHome().contains(content));
        } else if (c.answer == Answer::Refused) {
            EXPECT_FALSE(listedOnTheHome().contains(content));
        }
        h->advance(5);
    }

    ASSERT_TRUE(shelltest::chooseMenuRow(*h, home, QStringLiteral("作业管理")));
    auto* manage = qobject_cast<ZVWorkManageViewController*>(shelltest::shownScreen(home));
    ASSERT_NE(manage, nullptr);
    waitFor([&] { return pendingReplies().isEmpty() && !manage->tableView()->refreshHeader()->isRefreshing(); });
    const QStringList managed = contents(manage->listOfTab(0));
    EXPECT_TRUE(managed.contains(QString::fromUtf8(cases[0].content))) << managed.join(u'|').toStdString();
    EXPECT_FALSE(managed.contains(QString::fromUtf8(cases[2].content)));
}

} // namespace ZVSendAccessoryViewControllerTest
