// The receiver-kind screen and the composer: what opens them, checks before sending, the text
// limit, the send record, and what follows an accepted and a refused send.
#include "AlertController.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "CollectionView.h"
#include "ComposeTest.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "TableView.h"
#include "PhotoLibrary.h"
#include "PhotoPickerController.h"
#include "TextView.h"
#include "ZVAccessoryCollectionViewCell.h"
#include "ZVContentViewController.h"
#include "ZVError.h"
#include "ZVFileModel.h"
#include "ZVSendCharacterViewController.h"
#include "ZVSendMessageViewController.h"
#include "ZVSendNotParentsViewController.h"
#include "ZVsendObjectView.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace ZVSendMessageTest {

using namespace notificationtest;

class Composer : public ComposeTest {
protected:
    // composer sets the title and the type on a new send screen before show hands it to the
    // fixture and returns it.
    ZVSendMessageViewController* composer(const QString& title, const QString& type)
    {
        auto* vc = new ZVSendMessageViewController();
        vc->setTitleNotification(title);
        vc->setType(type);
        return show(vc);
    }
    // The right bar item is the send action. ASSERT_TRUE inside this void helper ends only the
    // helper, not the calling test.
    void tapSend(ZVSendMessageViewController* vc) { ASSERT_TRUE(h.tapBarItem(vc->navigationItem()->rightBarButtonItem())); }
    // centreOnTop returns null when the top screen is not a ZVReceiveNotViewController, because
    // qobject_cast yields null on a type mismatch.
    ZVReceiveNotViewController* centreOnTop() { return qobject_cast<ZVReceiveNotViewController*>(nav->topViewController()); }
};

TEST_F(Composer, TheDrawersSendButtonOpensTheKindsAndEachTileOpensAComposerOfItsKind)
{
    shelltest::signInLocally(QStringLiteral("TEACHER"));
    auto* screen = new ZVContentViewController();
    nav = new ZVNavigationController(screen);
    h.open(nav);
    // Posting "rightHidden" through the default notification centre is what brings up the kinds
    // screen over the content screen; the half-second advance lets that push finish.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("rightHidden"));
    h.advance(0.5);
    auto* kinds = qobject_cast<ZVSendCharacterViewController*>(nav->topViewController());
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->title(), QStringLiteral("发布通知"));
    ASSERT_EQ(kinds->tiles().size(), 3);
    EXPECT_EQ(kinds->tiles()[0]->frame(), ui::Rect(15, 32, 290, 126));
    // Tiles are 126 tall with 32 points between them, so the third starts at 32 + 2 × 158 = 348.
    EXPECT_EQ(kinds->tiles()[2]->frame().y(), 32 + 2 * (126 + 32));
    h.screenshot(QStringLiteral("notification-send-kinds"));

    struct Case {
        int tile;
        QString caption, title, type, prompt;
    };
    // Each tile sets the composer's title and its type, "1" to "3". The students' and parents'
    // composers prompt for a class, and the colleagues' composer prompts for colleagues.
    const Case cases[] = {{0, "发给学生", "通知学生", "1", "请选择班级"},
                          {1, "发给家长", "通知家长", "2", "请选择班级"},
                          {2, "发给同事", "通知同事", "3", "请选择同事"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(kinds->tiles()[c.tile]->nameLabel()->text(), c.caption);
        ASSERT_TRUE(h.tap(kinds->tiles()[c.tile]));
        h.advance(0.5);
        auto* vc = qobject_cast<ZVSendMessageViewController*>(nav->topViewController());
        ASSERT_NE(vc, nullptr);
        EXPECT_EQ(vc->title(), QStringLiteral("发通知"));
        EXPECT_EQ(vc->titleNotification(), c.title);
        EXPECT_EQ(vc->type(), c.type);
        EXPECT_EQ(vc->sendWarnLabel()->text(), c.prompt);
        // A fresh composer counts 0 of 500, holds no receivers and keeps its attachment strip off
        // screen.
        EXPECT_EQ(vc->textCountLabel()->text(), QStringLiteral("0/500"));
        EXPECT_TRUE(vc->classidArr().isEmpty());
        EXPECT_FALSE(vc->accessoryView()->isVisibleOnScreen());
        if (c.tile == 1)
            h.screenshot(QStringLiteral("notification-composer"));
        // The pop is unanimated and settled so the kinds screen is on top again before the next
        // tile is tapped.
        nav->popViewControllerAnimated(false);
        h.settle();
    }
}

TEST_F(Composer, NoReceiversOrNoTextIsRefusedOnThePhone)
{
    struct Case {
        const char* what;
        QString title, type;
        QStringList ids;
        QString text;
    };
    // Each case lacks either receivers or text, and all of them get the same refusal message while
    // the composer stays on top.
    const Case cases[] = {
        {"students without classes", "通知学生", "1", {}, "明天大扫除"},
        {"parents without text", "通知家长", "2", {"302"}, ""},
        {"colleagues without colleagues", "通知同事", "3", {}, "开会"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* vc = composer(c.title, c.type);
        if (!c.ids.isEmpty())
            vc->getID(c.ids, {}, c.ids, false);
        if (!c.text.isEmpty())
            h.typeText(vc->notDetailTextView(), c.text);
        tapSend(vc);
        h.settle();
        EXPECT_EQ(h.hudText(), QStringLiteral("请选择班级或输入内容"));
        EXPECT_EQ(nav->topViewController(), vc);
        h.advance(2);
    }
    // None of the refused attempts reached the server.
    EXPECT_EQ(server().requestCount("notify/SendNotification"), 0);
}

TEST_F(Composer, TheTextStopsAt500AndThePlaceholderFollowsIt)
{
    auto* vc = composer(QStringLiteral("通知学生"), QStringLiteral("1"));
    QPlainTextEdit* editor = vc->notDetailTextView()->editor();
    // The placeholder follows emptiness: two typed characters hide it, the first backspace leaves
    // one character and keeps it hidden, and the second empties the editor and brings it back.
    EXPECT_TRUE(vc->placeView()->isVisibleOnScreen());
    h.typeText(vc->notDetailTextView(), QStringLiteral("通知"));
    EXPECT_EQ(vc->textCountLabel()->text(), QStringLiteral("2/500"));
    EXPECT_FALSE(vc->placeView()->isVisibleOnScreen());
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_FALSE(vc->placeView()->isVisibleOnScreen());
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_TRUE(vc->placeView()->isVisibleOnScreen()) << "deleting the last character shows the placeholder";
    EXPECT_EQ(vc->textCountLabel()->text(), QStringLiteral("0/500"));

    // Worked: the clipboard holds 600 characters, 300 长 then 300 a. The paste is cut to the
    // 500-character limit, keeping all 300 长 and the first 200 a, so each wide character counts as
    // one.
    QApplication::clipboard()->setText(QString(300, u'长') + QString(300, u'a'));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    h.settle();
    EXPECT_EQ(vc->notDetailTextView()->text(), QString(300, u'长') + QString(200, u'a'));
    EXPECT_EQ(vc->textCountLabel()->text(), QStringLiteral("500/500"));
    EXPECT_FALSE(vc->placeView()->isVisibleOnScreen());
}

// What the teacher types starts where the placeholder's words did.
TEST_F(Composer, TypedTextStartsWhereThePlaceholderDoes)
{
    auto* vc = composer(QStringLiteral("通知学生"), QStringLiteral("1"));
    ASSERT_FALSE(vc->placeView()->subviews().isEmpty());
    // The typed text's start in the window must lie within one point of the x of the placeholder's
    // first subview.
    EXPECT_NEAR(zvtest::textStartInWindow(vc->notDetailTextView()), vc->placeView()->subviews().first()->frameInWindow().x(), 1.0);
}

// The teacher picks both classes of the parents' picker, writes and sends: the record holds one
// entry per class, "正在发送..." stays two seconds, then the centre opens on its sent list and only
// then is "begainSendPost" posted.
TEST_F(Composer, AnAcceptedSendToParentsWaitsTwoSecondsThenOpensTheSentListAndTellsIt)
{
    auto* vc = composer(QStringLiteral("通知家长"), QStringLiteral("2"));
    // Tapping view1 opens the parents' class picker. Its class list comes from member/GetClasses,
    // which is awaited before gradeArr is read.
    ASSERT_TRUE(h.tap(vc->view1()));
    h.advance(0.5);
    auto* picker = qobject_cast<ZVSendNotParentsViewController*>(nav->topViewController());
    ASSERT_NE(picker, nullptr);
    waitFor("member/GetClasses");
    ASSERT_EQ(picker->gradeArr().size(), 1);
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(h.tap(picker->tableView()->cellForRowAtIndexPath({row, 0})));
        h.settle();
    }
    // The picker's right bar item hands both picked classes back: the count label reads 2, and the
    // ids and names follow row order.
    ASSERT_TRUE(h.tapBarItem(picker->navigationItem()->rightBarButtonItem()));
    h.advance(0.5);
    ASSERT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(vc->countLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(vc->classidArr(), QStringList({"301", "302"}));
    EXPECT_EQ(vc->classNameArr(), QStringList({"三年级一班", "三年级二班"}));

    h.typeText(vc->notDetailTextView(), QStringLiteral("家长会改到周六"));
    tapSend(vc);
    // Send is tapped twice in a row, and the check below expects one request only.
    tapSend(vc);
    h.settle();
    EXPECT_EQ(h.hudText(), QStringLiteral("正在发送..."));
    waitFor("notify/SendNotification");
    EXPECT_EQ(server().requestCount("notify/SendNotification"), 1) << "a second tap while sending sends nothing";
    // The record holds the user id, the text, type "2", the composer's own timeInt as a string,
    // the token and one receiver entry per picked class.
    EXPECT_EQ(last("notify/SendNotification"),
              (QJsonObject{{"userId", "10001"},
                           {"content", "家长会改到周六"},
                           {"type", "2"},
                           {"time", QString::number(vc->timeInt())},
                           {"token", ZVCommonVariable::sharedZVCommonVariable().token()},
                           {"receivers", QJsonArray{receiver("301", "110", "300"), receiver("302", "110", "300")}}}));

    // Worked: at 1.9 seconds the composer and 正在发送... are still there and nothing has been posted.
    // Another 0.2 seconds passes two, and the centre appears on its sent list, index 1, with the
    // post made only then.
    h.advance(1.9);
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(h.hudText(), QStringLiteral("正在发送..."));
    EXPECT_TRUE(sentPosts.isEmpty());
    h.advance(0.2);
    ZVReceiveNotViewController* shown = centreOnTop();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->index(), 1);
    EXPECT_EQ(sentPosts, QList<ui::ViewController*>{shown}) << "posted once the centre is on screen";
    h.advance(0.5);
    EXPECT_NE(h.hudText(), QStringLiteral("正在发送..."));
    // An accepted send leaves no outbox entry under the centre's notficId.
    EXPECT_TRUE(ZVNotificaOutbox::entriesWithID(shown->notficId()).isEmpty());
}

// Refused or failed alike: the centre at once, with no message of the school's (a failure says
// the notice may be tried again), and an outbox entry that carries the record's own time and
// receivers and is still there after a restart.
TEST_F(Composer, ARefusedSendIsKeptInTheOutboxWithItsTimeAndSurvivesARestart)
{
    // The first round answers with a refusal, state "0" with a message; the second fails the
    // transport with HTTP 500. sentPosts is cleared so each round counts its own posts.
    for (const bool transport : {false, true}) {
        SCOPED_TRACE(transport ? "transport failure" : "refusal");
        sentPosts.clear();
        if (transport)
            server().queueFault("notify/SendNotification", dev::Fault::Http500);
        else
            server().queueAnswer("notify/SendNotification", {{"state", "0"}, {"message", "服务器繁忙"}});
        // The request count before the round lets waitFor wait for this round's request and not an
        // earlier one.
        const int before = server().requestCount("notify/SendNotification");
        auto* vc = composer(QStringLiteral("通知同事"), QStringLiteral("3"));
        // changeTeacherId sets the two colleagues' ids and names directly, without the colleague
        // picker.
        vc->changeTeacherId({"10002", "10003"}, {}, {"陈静", "刘洋"});
        h.typeText(vc->notDetailTextView(), QStringLiteral("下午开会"));
        tapSend(vc);
        waitFor("notify/SendNotification", before + 1);
        h.advance(0.5);
        ZVReceiveNotViewController* shown = centreOnTop();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->index(), 1);
        EXPECT_NE(h.hudText(), QStringLiteral("服务器繁忙"));
        // Neither round shows the server's 服务器繁忙. A refusal leaves the HUD empty, and a transport
        // failure shows ZVError's unanswered-change text.
        EXPECT_EQ(h.hudText(), transport ? ZVError::unansweredChangeText() : QString());
        EXPECT_TRUE(sentPosts.isEmpty());

        // The outbox entry is filed one below the centre's notficId. Worked: a centre id of 1001
        // means the entry is read under 1000.
        const QString stored = QString::number(shown->notficId().toLongLong() - 1);
        const QJsonObject sent = last("notify/SendNotification");
        // Settling, closing and reopening the store stands in for a restart, so the entry checked
        // below must come back from storage.
        settleStore();
        closeStore();
        ASSERT_TRUE(openStore());
        const auto entries = ZVNotificaOutbox::entriesWithID(stored);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0]->time(), sent.value("time").toString());
        EXPECT_EQ(entries[0]->userId(), QStringLiteral("10001"));
        EXPECT_EQ(entries[0]->title(), QStringLiteral("通知同事"));
        EXPECT_EQ(entries[0]->detail(), QStringLiteral("下午开会"));
        EXPECT_EQ(entries[0]->sendObjectArray(), sent.value("receivers").toArray());
        // Colleague receivers are built with receiver(id, "400", "400"), in the order the ids were
        // given.
        EXPECT_EQ(entries[0]->sendObjectArray(), (QJsonArray{receiver("10002", "400", "400"), receiver("10003", "400", "400")}));
        EXPECT_EQ(entries[0]->sendClassNameArray(), (QJsonArray{"陈静", "刘洋"}));
        EXPECT_TRUE(ZVNotificaOutbox::entriesWithID(shown->notficId()).isEmpty()) << "the centre's id names no entry";

        // Back on the composer, its text and receivers are as they were.
        nav->popViewControllerAnimated(false);
        h.settle();
        EXPECT_EQ(vc->notDetailTextView()->text(), QStringLiteral("下午开会"));
        EXPECT_EQ(vc->classidArr(), QStringList({"10002", "10003"}));
        // Each round ends back at the root, so the next composer is shown from a clean stack.
        nav->popToRootViewControllerAnimated(false);
        h.settle();
    }
}

} // namespace ZVSendMessageTest

namespace ZVSendMessageStripTest {

using namespace notificationtest;

// The composer's attachment strip is built but not shown; the test shows it to reach it by taps.
class ComposerStrip : public ComposeTest {
protected:
    // The suite shares a temporary folder of three 24 by 16 PNGs, n0 to n2, each filled with a
    // different hue (0, 90, 180). It is created once before the first test and deleted with its
    // files after the last.
    static void SetUpTestSuite()
    {
        library = new QTemporaryDir();
        for (int i = 0; i < 3; ++i) {
            QImage image(24, 16, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 90, 200, 220));
            image.save(library->filePath(QStringLiteral("n%1.png").arg(i)));
        }
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }
    void SetUp() override
    {
        ComposeTest::SetUp();
        // The photo library is pointed at the suite's folder for each test and reset in TearDown,
        // so other suites see the default library.
        platform::PhotoLibrary::setFolderForTesting(library->path());
    }
    void TearDown() override
    {
        platform::PhotoLibrary::setFolderForTesting({});
        ComposeTest::TearDown();
    }
    ZVAccessoryCollectionViewCell* tile(ZVSendMessageViewController* vc, int item)
    {
        // Laying out the collection view first gives cellForItemAtIndexPath a built cell to return
        // for the item.
        vc->accessoryCollectionView()->layoutIfNeeded();
        return static_cast<ZVAccessoryCollectionViewCell*>(vc->accessoryCollectionView()->cellForItemAtIndexPath({item, 0}));
    }
    // picker returns null when nothing is presented or when what is presented is not a photo
    // picker.
    ui::PhotoPickerController* picker() { return qobject_cast<ui::PhotoPickerController*>(nav->presentedViewController()); }
    static QTemporaryDir* library;
};
QTemporaryDir* ComposerStrip::library = nullptr;

TEST_F(ComposerStrip, TheAddTileOffersPicturesOrVideosAndPicksGoInFrontUpToNine)
{
    auto* vc = new ZVSendMessageViewController();
    vc->setTitleNotification(QStringLiteral("通知家长"));
    vc->setType(QStringLiteral("2"));
    show(vc);
    // The strip is built hidden, so it is unhidden here for its tiles to take taps.
    vc->accessoryView()->setHidden(false);
    h.settle();
    // Before any pick the strip holds a single entry, the add tile, which has no close button.
    ASSERT_EQ(vc->accessoryArr().size(), 1);
    ASSERT_NE(tile(vc, 0), nullptr);
    EXPECT_EQ(tile(vc, 0)->frame(), ui::Rect(15, 0, 83, 99));
    // Worked: the picture starts 15 points down and is 84 tall, so it ends at the tile's 99-point
    // height.
    EXPECT_EQ(tile(vc, 0)->imageView()->frame(), ui::Rect(0, 15, 78, 84)) << "the picture 15 from the strip's top";
    EXPECT_TRUE(tile(vc, 0)->closeButton()->isHidden());

    // "取消" only closes the sheet.
    ASSERT_TRUE(h.tap(tile(vc, 0)));
    h.advance(0.5);
    ui::AlertController* sheet = h.visibleAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("选择图片还是视频"));
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("取消")));
    h.advance(0.5);
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    // "视频" limits the picker to videos, "图片" to pictures, both to the room left of nine.
    const struct {
        const char* button;
        ui::PhotoPickerController::Mode mode;
    } kinds[] = {{"视频", ui::PhotoPickerController::Mode::Videos}, {"图片", ui::PhotoPickerController::Mode::Photos}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.button);
        ASSERT_TRUE(h.tap(tile(vc, 0)));
        h.advance(0.5);
        ASSERT_TRUE(h.tapAlertAction(QString::fromUtf8(k.button)));
        h.advance(0.5);
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->mode(), k.mode);
        // With only the add tile present there is room for nine picks.
        EXPECT_EQ(picker()->maxCount(), 9);
        if (k.mode == ui::PhotoPickerController::Mode::Videos) {
            // The video picker is cancelled, while the photo picker from the last round is left
            // open for the picks below.
            picker()->cancel();
            h.advance(0.5);
        }
    }
    picker()->togglePickAtIndex(0);
    picker()->togglePickAtIndex(1);
    picker()->done();
    h.advance(0.5);
    // Two picks plus the add tile make three entries: the picks come first with close buttons, and
    // the add tile, at index 2, has none.
    ASSERT_EQ(vc->accessoryArr().size(), 3);
    EXPECT_FALSE(vc->accessoryArr()[0]->fileURL.isEmpty());
    EXPECT_FALSE(tile(vc, 0)->closeButton()->isHidden());
    EXPECT_TRUE(tile(vc, 2)->closeButton()->isHidden());
    h.screenshot(QStringLiteral("notification-composer-strip"));

    // The add tile stays last, and the next picker has room for seven.
    ASSERT_TRUE(h.tap(tile(vc, 2)));
    h.advance(0.5);
    ASSERT_TRUE(h.tapAlertAction(QStringLiteral("图片")));
    h.advance(0.5);
    ASSERT_NE(picker(), nullptr);
    // Worked: nine less the two files already picked leaves room for 7.
    EXPECT_EQ(picker()->maxCount(), 7);
    picker()->togglePickAtIndex(2);
    picker()->done();
    h.advance(0.5);
    // The third pick goes in front, so the order is newest pick, the two earlier picks, then the
    // add tile at index 3.
    ASSERT_EQ(vc->accessoryArr().size(), 4);
    const auto newest = vc->accessoryArr()[0];
    const auto oldest = vc->accessoryArr()[2];

    // A close button removes its own tile; the strip's files take no part in a send.
    vc->deleteAccessoryAtIndex(3);
    ASSERT_EQ(vc->accessoryArr().size(), 4);
    // The close button on tile 1 removes only that entry: the newest stays at 0, and the earlier
    // pick from index 2 moves up to 1.
    ASSERT_TRUE(h.tap(tile(vc, 1)->closeButton()));
    h.settle();
    ASSERT_EQ(vc->accessoryArr().size(), 3);
    EXPECT_EQ(vc->accessoryArr()[0], newest);
    EXPECT_EQ(vc->accessoryArr()[1], oldest);
}

} // namespace ZVSendMessageStripTest
