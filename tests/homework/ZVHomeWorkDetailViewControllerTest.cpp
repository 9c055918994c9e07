// The one-answer screen against the local server: the answer over its comments, praise and its
// withdrawal by role, comments by role, grading with a refusal, folding, and the answer handed
// back to the opener's list when the screen goes.
#include "Button.h"
#include "ContrastSupport.h"
#include "FailedLoadCases.h"
#include "GrowingTextView.h"
#include "Label.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "SchoolWrites.h"
#include "UnreliableNetwork.h"
#include "TextView.h"
#include "ZVCmtTableViewCell.h"
#include "ZVCommitFrames.h"
#include "ZVCommituser.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVHomeWorkDetailViewController.h"
#include "ZVNavigationController.h"
#include "ZVWorkDetailTableViewCell.h"
#include "ZVWorkInfoView.h"
#include "ZVError.h"
#include "LostAnswers.h"
#include "LostWithItsCheck.h"
#include "ShellSupport.h"

#include <gtest/gtest.h>

namespace ZVHomeWorkDetailViewControllerTest {

const QString kMore = QStringLiteral("workManager/moreComment");
const QString kComment = QStringLiteral("cloudWork/comment");
const QString kScore = QStringLiteral("workManager/score");

// A long answer folds to two lines; the opener's list has shown it with one comment.
QJsonObject answerJSON(const QJsonObject& extra = {})
{
    QJsonObject a{{"answerId", "5001"},
                  {"workType", "4"},
                  {"studentName", "王小明"},
                  {"content", QStringLiteral("我最喜欢第二段：秋天的雨，有一盒五颜六色的颜料。").repeated(6)},
                  {"subTime", "1457056800000"},
                  {"score", "1"},
                  {"praiseCount", "2"},
                  {"praiseStatus", "0"},
                  {"comments", QJsonArray{QJsonObject{{"userName", "李老师"}, {"commentContent", "好"}, {"commentTime", "1457056800000"}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.value().isNull())
            a.remove(it.key());
        else
            a.insert(it.key(), it.value());
    }
    return a;
}

// The answer's keys, and the role's userType as a JSON number (0: none sent).
void expectAnswerKeys(const QJsonObject& keys, int userType)
{
    EXPECT_EQ(keys.value("answerId").toString(), QStringLiteral("5001"));
    EXPECT_EQ(keys.value("workType").toString(), QStringLiteral("4"));
    if (userType) {
        EXPECT_TRUE(keys.value("userType").isDouble());
        EXPECT_EQ(keys.value("userType").toInt(), userType);
    } else {
        EXPECT_FALSE(keys.contains("userType"));
    }
}

class OneAnswer : public zvtest::ServerTest {
protected:
    void open(const QString& account, const QJsonObject& answer = answerJSON())
    {
        h = std::make_unique<zvtest::ScreenHarness>(ui::Size{375, 667});
        ASSERT_TRUE(signIn(account));
        const int loads = server().requestCount(kMore);
        commit = ZVModel::objectWithKeyValues<ZVCommituser>(QJsonValue(answer));
        commit->role = ZVCommonMethod::currentRole();
        commit->scene = ZVWorkSceneList;
        commit->frames = ZVCommitFrames::framesFromCommituser(*commit);
        vc = new ZVHomeWorkDetailViewController();
        vc->setCommit(commit);
        nav = new ZVNavigationController(new ui::ViewController());
        h->open(nav);
        nav->pushViewController(vc, false);
        h->settle();
        // The comments' first load answered: its busy message is down and the answer takes taps.
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMore, loads); }));
        h->settle();
    }
    // The teacher's comment taken by the school, its answer lost as `loss` says and the comments
    // not to be read at once either.
    void loseComment(const QString& text, zvtest::UnreliableNetwork::Loss loss = zvtest::UnreliableNetwork::Loss::CutAfterHead)
    {
        const int reads = server().requestCount(kMore);
        zvtest::loseWithItsCheck(
            server(), kComment, kMore,
            [&] {
                h->typeText(vc->inputView()->replyInputView()->internalTextView(), text);
                h->tap(vc->inputView()->replyButton());
            },
            [&] { return answeredSince(kMore, reads) && pendingReplies().isEmpty(); }, loss);
    }
    // 发表 after a lost comment: the school is asked, then the comments are loaded again to show
    // what it holds. Returns how many comments had been sent before.
    int sendAfterLost()
    {
        const int sent = server().requestCount(kComment);
        const int asked = server().requestCount(kMore);
        h->tap(vc->inputView()->replyButton());
        EXPECT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kMore) >= asked + 2 && pendingReplies().isEmpty(); }));
        h->settle();
        return sent;
    }
    // Waits for the toast of the latest change, then lets it go.
    void waitToast(const QString& text)
    {
        ASSERT_TRUE(zvtest::waitUntil([&] { return h->hudText() == text; }));
        h->settle();
        h->advance(2);
    }

    std::unique_ptr<zvtest::ScreenHarness> h;
    std::shared_ptr<ZVCommituser> commit;
    ZVHomeWorkDetailViewController* vc = nullptr;
    ZVNavigationController* nav = nullptr;
};

TEST_F(OneAnswer, TheAnswerHeadsItsCommentsAndGoesBackToTheListSceneOnLeaving)
{
    open(QStringLiteral("teacher"));
    const QJsonObject keys = server().lastRequest(kMore).keys;
    EXPECT_EQ(keys.value("answerId").toString(), QStringLiteral("5001"));
    EXPECT_EQ(keys.value("workType").toString(), QStringLiteral("4"));
    // The demo answer's comments, one row each, under the answer.
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->comments().isEmpty(); }));
    h->settle();
    EXPECT_EQ(vc->tableView()->numberOfRowsInSection(0), vc->comments().size());
    EXPECT_TRUE(h->hasText(QStringLiteral("朗读很流利，继续保持。")));
    EXPECT_TRUE(h->hasText(QStringLiteral("王小明")));
    EXPECT_EQ(commit->scene, ZVWorkSceneSubmission);
    // The list's own comment stays with the record and out of this screen's rows.
    EXPECT_EQ(commit->comments.size(), 1);
    EXPECT_FALSE(h->hasText(QStringLiteral("好")));
    EXPECT_EQ(vc->inputView()->frame(), ui::Rect(0, 667 - 64 - 50, 375, 50));
    h->advance(1);
    h->screenshot(QStringLiteral("homework_one_answer"));

    // Unfolded here, then left: the list gets it folded, in its own scene and layout.
    const double header = vc->cell()->frame().height();
    h->tap(vc->cell()->workInfoView()->allButton());
    EXPECT_TRUE(commit->contentExpand);
    EXPECT_GT(vc->cell()->frame().height(), header);
    h->tap(vc->cell()->workInfoView()->allButton());
    EXPECT_EQ(vc->cell()->frame().height(), header);
    h->tap(vc->cell()->workInfoView()->allButton());
    nav->popViewControllerAnimated(false);
    h->settle();
    EXPECT_EQ(commit->scene, ZVWorkSceneList);
    EXPECT_FALSE(commit->contentExpand);
    EXPECT_EQ(commit->frames->contentHeight, ZVCommitFrames::framesFromCommituser(*commit)->contentHeight);
    EXPECT_GT(commit->frames->cmtFrame.height(), 0);
}

// A line parts every two comments, whatever their heights (texts of one, two or three lines
// give rows that end between two pixels).
TEST_F(OneAnswer, ALineLiesUnderEveryComment)
{
    QJsonArray comments;
    for (const QString& text : {QStringLiteral("好"), QStringLiteral("读得很流利，声音再响亮一些就更好了，继续加油！").repeated(2),
                                QStringLiteral("认真"), QStringLiteral("字写得工整，段落也分得清楚。").repeated(5),
                                QStringLiteral("不错")})
        comments.append(QJsonObject{{"userName", "李老师"}, {"commentContent", text}, {"commentTime", "1457056800000"}});
    server().queueAnswer(kMore, {{"state", "1"}, {"message", ""}, {"moreCommentList", comments}});
    open(QStringLiteral("parent"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->comments().size() == comments.size(); }));
    h->settle();
    ui::TableView* table = vc->tableView();
    const QImage shot = table->grab().toImage();
    const ui::Point origin = table->frameInWindow().origin;
    const QColor grey = ZVColorFromHexString(QStringLiteral("#f6f6f6"));
    int rows = 0;
    for (int row = 0; row + 1 < comments.size(); ++row) {
        ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        // The pixel rows around the boundary with the next comment, in the middle of the row.
        const double bottom = cell ? cell->frameInWindow().maxY() - origin.y : shot.height();
        if (bottom + 1 >= shot.height())
            continue;
        ++rows;
        SCOPED_TRACE(row);
        const int x = int(cell->frameInWindow().center().x - origin.x);
        double strongest = 1;
        for (int y = int(std::floor(bottom)) - 1; y <= int(std::floor(bottom)) + 1; ++y)
            if (shot.valid(x, y))
                strongest = std::max(strongest, zvtest::contrastRatio(shot.pixelColor(x, y), grey));
        EXPECT_GT(strongest, 1.08) << "no line under the comment";
    }
    EXPECT_GE(rows, 3);
}

TEST_F(OneAnswer, PraiseAndItsWithdrawalFollowTheRole)
{
    struct Case {
        const char* account;
        const char* status;
        const char* count;
        const char* path;
        int userType; // 0: none sent
        const char* countAfter;
    };
    const Case cases[] = {
        {"teacher", "0", "2", "workManager/praise", 2, "3"},
        {"teacher", "1", "2", "workManager/unPraise", 0, "1"},
        {"teacher", "1", "0", "workManager/unPraise", 0, "0"},
        {"parent", "0", "0", "workManager/praise", 2, "1"},
        {"student", "0", "2", "cloudWork/Praise", 1, "3"},
        {"student", "1", "0", "cloudWork/UnPraise", 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.account), QLatin1String(c.path)).toStdString());
        open(QLatin1String(c.account), answerJSON({{"praiseStatus", c.status}, {"praiseCount", c.count}}));
        const QString path = QLatin1String(c.path);
        const size_t before = server().requests(path).size();
        server().queueAnswer(path, {{"state", "1"}});
        h->tap(vc->cell()->upButton());
        waitToast(QStringLiteral("操作成功!"));
        ASSERT_EQ(server().requests(path).size(), before + 1);
        const QJsonObject keys = server().lastRequest(path).keys;
        expectAnswerKeys(keys, c.userType);
        EXPECT_EQ(commit->praiseStatus, QLatin1String(c.status) == u"1" ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(commit->praiseCount, QLatin1String(c.countAfter));
        EXPECT_EQ(vc->cell()->upButton()->currentTitle(), QStringLiteral("鼓励(%1)").arg(QLatin1String(c.countAfter)));
    }
}

// Praise tapped twice on a slow network, before the first answer came: the school takes a praise
// twice as once, and the answer's count goes up by one, as the school holds it.
TEST_F(OneAnswer, PraiseTappedTwiceOnASlowNetworkCountsOnce)
{
    struct Case {
        const char* account;
        const char* path;
    };
    const Case cases[] = {{"teacher", "workManager/praise"}, {"student", "cloudWork/Praise"}};
    const QString praisers = QStringLiteral("SELECT COUNT(*) FROM submission_praise WHERE answer_id = '5001'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        open(QLatin1String(c.account), answerJSON({{"praiseStatus", "0"}, {"praiseCount", "2"}}));
        server().withState([](dev::DevState& s) { dev::Sql::run(s, QStringLiteral("DELETE FROM submission_praise WHERE answer_id = '5001'")); });
        const QString path = QLatin1String(c.path);
        {
            zvtest::UnreliableNetwork network(server());
            network.holdAnswers(path);
            const int sent = server().requestCount(path);
            h->tap(vc->cell()->upButton());
            h->tap(vc->cell()->upButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return network.answersHeld() == server().requestCount(path) - sent && network.answersHeld() >= 1; }));
            network.releaseAnswers();
            ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty() && network.answersHeld() == 0; }));
        }
        h->settle();
        EXPECT_EQ(zvtest::rowCount(server(), praisers), 1);
        EXPECT_EQ(commit->praiseStatus, QStringLiteral("1"));
        EXPECT_EQ(commit->praiseCount, QStringLiteral("3"));
        EXPECT_EQ(vc->cell()->upButton()->currentTitle(), QStringLiteral("鼓励(3)"));
        h->advance(5);
    }
}

TEST_F(OneAnswer, ARefusedPraiseChangesNothing)
{
    open(QStringLiteral("teacher"));
    for (bool fault : {false, true}) {
        if (fault)
            server().queueFault(QStringLiteral("workManager/praise"), dev::Fault::Drop);
        else
            server().queueAnswer(QStringLiteral("workManager/praise"), {{"state", "0"}, {"message", "不行"}});
        h->tap(vc->cell()->upButton());
        waitToast(fault ? ZVError::unansweredChangeText() : QStringLiteral("操作失败!"));
        EXPECT_EQ(commit->praiseStatus, QStringLiteral("0"));
        EXPECT_EQ(commit->praiseCount, QStringLiteral("2"));
    }
}

TEST_F(OneAnswer, CommentsCarryTheRoleAsANumberAndReloadTheList)
{
    struct Case {
        const char* account;
        int userType; // 0: none sent
    };
    const Case cases[] = {{"teacher", 1}, {"student", 2}, {"parent", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        open(QLatin1String(c.account));
        const size_t loads = server().requests(kMore).size();
        server().queueAnswer(kComment, {{"state", "1"}});
        h->typeText(vc->inputView()->replyInputView()->internalTextView(), QStringLiteral("写得好 "));
        h->tap(vc->inputView()->replyButton());
        waitToast(QStringLiteral("操作成功!"));
        const QJsonObject keys = server().lastRequest(kComment).keys;
        EXPECT_EQ(keys.value("context").toString(), QStringLiteral("写得好 "));
        expectAnswerKeys(keys, c.userType);
        // Accepted: the bar is emptied and the comments come again.
        EXPECT_TRUE(vc->inputView()->replyInputView()->text().isEmpty());
        ASSERT_TRUE(zvtest::waitUntil([&] { return server().requests(kMore).size() == loads + 1; }));
    }
}

// A comment whose answer the network loses: the transport sends it again, and the school
// answers as the first time; the comment is kept and shown once.
TEST_F(OneAnswer, ACommentWhoseAnswerIsLostOnTheWayIsOneComment)
{
    open(QStringLiteral("student"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->comments().isEmpty(); }));
    const qsizetype shown = vc->comments().size();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submission_comments");
    const qint64 before = zvtest::rowCount(server(), count);
    const size_t loads = server().requests(kMore).size();
    zvtest::UnreliableNetwork network(server());
    network.cutAnswer(kComment);
    const QString text = QStringLiteral("我也喜欢第二段");
    h->typeText(vc->inputView()->replyInputView()->internalTextView(), text);
    h->tap(vc->inputView()->replyButton());
    ASSERT_TRUE(zvtest::waitUntil([&] { return server().requests(kMore).size() == loads + 1 && pendingReplies().isEmpty(); }));
    h->settle();
    EXPECT_EQ(network.answersCut(), 1);
    EXPECT_EQ(h->hudText(), QStringLiteral("操作成功!"));
    EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
    ASSERT_EQ(vc->comments().size(), shown + 1);
    EXPECT_EQ(vc->comments().last()->commentContent, text);
}

// How many comments of the text the answer's comments hold, on the screen.
qsizetype shownTimes(const ZVHomeWorkDetailViewController* vc, const QString& text)
{
    return std::count_if(vc->comments().begin(), vc->comments().end(), [&](const auto& c) { return c && c->commentContent == text; });
}

// A teacher's comment whose answer is lost while the comments cannot be read either: the
// teacher is told trying again is safe and the text stays. Whatever the next tap (the same, the
// text changed, twenty minutes later, a school that keeps no answers), the answer has one
// comment, the one the school holds, which the list shows. The box is emptied, but for a text
// changed since, which was not sent: it stays, and the teacher is told so.
TEST_F(OneAnswer, ALostCommentTriedAgainIsOneComment)
{
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submission_comments");
    int i = 0;
    for (const auto& [name, retry] : zvtest::kRetries) {
        SCOPED_TRACE(name);
        zvtest::beforeFirstSend(server(), retry);
        open(QStringLiteral("teacher"));
        const qint64 before = zvtest::rowCount(server(), count);
        // A text of its own in each case: each is a comment of its own.
        const QString text = QStringLiteral("第%1段写得好").arg(++i);
        zvtest::UnreliableNetwork network(server());
        network.cutAnswer(kComment, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        network.cutAnswer(kMore, 1, zvtest::UnreliableNetwork::Loss::ServerError);
        const int reads = server().requestCount(kMore);
        h->typeText(vc->inputView()->replyInputView()->internalTextView(), text);
        h->tap(vc->inputView()->replyButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMore, reads); }));
        h->settle();
        EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
        EXPECT_EQ(vc->inputView()->replyInputView()->text(), text);
        EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
        h->advance(2);

        zvtest::beforeRetry(server(), retry);
        const bool changed = retry == zvtest::LostRetry::Changed;
        if (changed)
            h->typeText(vc->inputView()->replyInputView()->internalTextView(), QStringLiteral("！"));
        const int sent = sendAfterLost();
        EXPECT_EQ(h->hudText(), changed ? QString::fromUtf16(ZVHomeWorkDetailViewController::kKeptText) : QStringLiteral("操作成功!"));
        EXPECT_EQ(server().requestCount(kComment), sent);
        EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
        EXPECT_EQ(shownTimes(vc, text), 1);
        EXPECT_EQ(vc->inputView()->replyInputView()->text(), changed ? text + QStringLiteral("！") : QString());
        h->advance(5);
    }
    server().setKeepsAnswers(true);
}

// The teacher's comment is lost on the way back, the comments not to be read at once either; the
// teacher retypes the box and taps 发表 again. The school holds the first comment: the retyped one
// would be a second, so it is not sent; the teacher is told that the first was kept and this one
// not sent, the list shows the first, and the retyped text stays in the box. A tap after that is
// a comment made knowingly: it is sent, and the box empties.
TEST_F(OneAnswer, ACommentRetypedAfterALostOneTheSchoolHeldStaysInTheBoxUnsent)
{
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submission_comments");
    const auto heldWith = [&](const QString& text) {
        return zvtest::rowCount(server(), QStringLiteral("SELECT COUNT(*) FROM submission_comments WHERE content = '%1'").arg(text));
    };
    using Loss = zvtest::UnreliableNetwork::Loss;
    for (const Loss loss : {Loss::CutAfterHead, Loss::NoState}) {
        SCOPED_TRACE(int(loss));
        open(QStringLiteral("teacher"));
        const qint64 before = zvtest::rowCount(server(), count);
        const QString first = QStringLiteral("朗读很有感情%1").arg(int(loss));
        const QString retyped = QStringLiteral("改过的评语%1").arg(int(loss));
        ASSERT_NO_FATAL_FAILURE(loseComment(first, loss));
        h->settle();
        EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
        h->advance(5);

        vc->inputView()->replyInputView()->internalTextView()->setText(QString());
        h->typeText(vc->inputView()->replyInputView()->internalTextView(), retyped);
        const int sent = sendAfterLost();
        EXPECT_EQ(h->hudText(), QString::fromUtf16(ZVHomeWorkDetailViewController::kKeptText));
        EXPECT_EQ(server().requestCount(kComment), sent) << "nothing sent";
        EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
        EXPECT_EQ(heldWith(first), 1);
        EXPECT_EQ(heldWith(retyped), 0);
        EXPECT_EQ(shownTimes(vc, first), 1);
        EXPECT_EQ(shownTimes(vc, retyped), 0);
        EXPECT_EQ(vc->inputView()->replyInputView()->text(), retyped);
        h->advance(5);

        // Sent knowingly now.
        h->tap(vc->inputView()->replyButton());
        waitToast(QStringLiteral("操作成功!"));
        EXPECT_EQ(server().requestCount(kComment), sent + 1);
        EXPECT_EQ(zvtest::rowCount(server(), count), before + 2);
        EXPECT_EQ(heldWith(retyped), 1);
        EXPECT_TRUE(vc->inputView()->replyInputView()->text().isEmpty());
        ASSERT_TRUE(zvtest::waitUntil([&] { return shownTimes(vc, retyped) == 1 && pendingReplies().isEmpty(); }));
        h->advance(5);
    }
}

// The teacher's comment is lost on the way back, the comments not to be read at once either; the
// teacher leaves the answer and comes back to it 16 minutes later, past the envelope's window, after
// the app was closed and started again, or after signing out and in again (another account, the
// parent, signing in between, whose own comment on the answer goes at once, asking nothing): the
// comment is listed. The same text typed and sent is the comment the school holds: nothing is
// sent, and it is told as taken. A changed text would be a second comment: it is not sent, the
// teacher is told, and it stays in the box.
TEST_F(OneAnswer, ACommentRetypedOnAnotherOpeningAfterALostOneIsOneComment)
{
    enum class Back { Later, Restart, SignOut };
    struct Case {
        const char* name;
        bool changed;
        Back back;
    };
    const Case cases[] = {
        {"the same, 16 minutes later", false, Back::Later},
        {"changed, 16 minutes later", true, Back::Later},
        {"the same after a restart", false, Back::Restart},
        {"changed after a restart", true, Back::Restart},
        {"the same after a sign-out and sign-in", false, Back::SignOut},
        {"changed after a sign-out and sign-in", true, Back::SignOut},
    };
    ASSERT_TRUE(zvtest::openAppDatabase());
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submission_comments");
    // The answer's screen opened anew, in a stack of its own, once its comments are loaded.
    const auto openAgain = [&] {
        nav = new ZVNavigationController(new ui::ViewController());
        h->open(nav);
        const int loads = server().requestCount(kMore);
        vc = new ZVHomeWorkDetailViewController();
        vc->setCommit(commit);
        nav->pushViewController(vc, false);
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMore, loads); }));
        h->settle();
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("teacher"));
        qint64 before = zvtest::rowCount(server(), count);
        const QString text = QStringLiteral("第%1段读得有感情").arg(++i);
        ASSERT_NO_FATAL_FAILURE(loseComment(text));
        h->settle();
        EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
        h->advance(5);
        switch (c.back) {
        case Back::Later:
            nav->popViewControllerAnimated(false);
            h->settle();
            zvtest::moveClocksAhead(server(), 16 * 60 * 1000);
            vc = new ZVHomeWorkDetailViewController();
            vc->setCommit(commit);
            {
                const int loads = server().requestCount(kMore);
                nav->pushViewController(vc, false);
                ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMore, loads); }));
                h->settle();
            }
            break;
        case Back::Restart:
            ASSERT_NO_FATAL_FAILURE(zvtest::restartWithoutScreens(*h));
            ASSERT_NO_FATAL_FAILURE(openAgain());
            break;
        case Back::SignOut: {
            ASSERT_TRUE(shelltest::signOutAndSignIn(*h, QStringLiteral("parent")));
            ASSERT_NO_FATAL_FAILURE(openAgain());
            const int sent = server().requestCount(kComment);
            const int asked = server().requestCount(kMore);
            h->typeText(vc->inputView()->replyInputView()->internalTextView(), QStringLiteral("家长已陪读"));
            h->tap(vc->inputView()->replyButton());
            ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kComment, sent) && server().requestCount(kMore) > asked; }));
            ASSERT_NO_FATAL_FAILURE(waitToast(QStringLiteral("操作成功!")));
            EXPECT_EQ(server().requestCount(kMore), asked + 1) << "sent at once, then the comments read again";
            EXPECT_EQ(zvtest::rowCount(server(), count), ++before + 1) << "the parent's own comment";
            ASSERT_TRUE(shelltest::signOutAndSignIn(*h, QStringLiteral("teacher")));
            ASSERT_NO_FATAL_FAILURE(openAgain());
            break;
        }
        }
        EXPECT_EQ(shownTimes(vc, text), 1);
        const QString typed = c.changed ? text + QStringLiteral("！") : text;
        h->typeText(vc->inputView()->replyInputView()->internalTextView(), typed);
        const int sent = sendAfterLost();
        EXPECT_EQ(h->hudText(), c.changed ? QString::fromUtf16(ZVHomeWorkDetailViewController::kKeptText) : QStringLiteral("操作成功!"));
        EXPECT_EQ(server().requestCount(kComment), sent) << "nothing sent";
        EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
        EXPECT_EQ(shownTimes(vc, text), 1);
        EXPECT_EQ(vc->inputView()->replyInputView()->text(), c.changed ? typed : QString());
        h->advance(5);
    }
}

// A comment whose answer is lost is settled at once by the answer's comments: one the school
// took is told as taken and shown, and the same words sent after that are another comment; one it
// never got leaves the text for the next tap, which sends it once.
TEST_F(OneAnswer, ALostCommentIsSettledAtOnceByTheAnswersComments)
{
    using Loss = zvtest::UnreliableNetwork::Loss;
    struct Case {
        const char* text;
        std::optional<Loss> loss;  // none: the connection drops before the school takes it
    };
    const Case cases[] = {{"读得真好", Loss::CutAfterHead}, {"声音响亮", Loss::NoState}, {"再读一遍", std::nullopt}};
    const QString count = QStringLiteral("SELECT COUNT(*) FROM submission_comments");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        open(QStringLiteral("teacher"));
        const qint64 before = zvtest::rowCount(server(), count);
        const QString text = QString::fromUtf8(c.text);
        zvtest::UnreliableNetwork network(server());
        if (c.loss)
            network.cutAnswer(kComment, 1, *c.loss);
        else  // the transport's own second send too
            for (int i = 0; i < 2; ++i)
                server().queueFault(kComment, dev::Fault::Drop);
        const int reads = server().requestCount(kMore);
        h->typeText(vc->inputView()->replyInputView()->internalTextView(), text);
        h->tap(vc->inputView()->replyButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMore, reads); }));
        if (c.loss) {
            ASSERT_TRUE(zvtest::waitUntil([&] { return server().requestCount(kMore) >= reads + 2 && pendingReplies().isEmpty(); }));
            h->settle();
            EXPECT_EQ(h->hudText(), QStringLiteral("操作成功!"));
            EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
            EXPECT_EQ(shownTimes(vc, text), 1);
            EXPECT_TRUE(vc->inputView()->replyInputView()->text().isEmpty());
            h->advance(5);
            // The same words sent again, knowingly: a comment of their own, which the school makes
            // (the lost send's envelope, which it would answer as the first, goes no more).
            h->typeText(vc->inputView()->replyInputView()->internalTextView(), text);
            h->tap(vc->inputView()->replyButton());
            waitToast(QStringLiteral("操作成功!"));
            EXPECT_EQ(zvtest::rowCount(server(), count), before + 2);
            ASSERT_TRUE(zvtest::waitUntil([&] { return shownTimes(vc, text) == 2 && pendingReplies().isEmpty(); }));
        } else {
            h->settle();
            EXPECT_EQ(h->hudText(), ZVError::unansweredChangeText());
            EXPECT_EQ(zvtest::rowCount(server(), count), before);
            EXPECT_EQ(vc->inputView()->replyInputView()->text(), text);
            h->advance(2);
            h->tap(vc->inputView()->replyButton());
            waitToast(QStringLiteral("操作成功!"));
            EXPECT_EQ(zvtest::rowCount(server(), count), before + 1);
        }
        h->advance(2);
    }
}

// The comments read again after a comment was taken fail: the rows shown lack the new comment
// and would invite a second one, so they go, and the page under the answer says why and offers
// another try, which shows the comments the school holds, the new one among them.
TEST_F(OneAnswer, CommentsThatFailToLoadAfterACommentSayWhyAndAreTriedAgain)
{
    int i = 0;
    for (const zvtest::LoadFailure& failure : zvtest::loadFailures(QStringLiteral("网络异常"))) {
        SCOPED_TRACE(int(failure.fault));
        open(QStringLiteral("teacher"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->comments().isEmpty(); }));
        const QString text = QStringLiteral("第%1遍读得更好").arg(++i);
        server().queueFault(kMore, failure.fault, zvtest::refusalMessage());
        const int loads = server().requestCount(kMore);
        h->typeText(vc->inputView()->replyInputView()->internalTextView(), text);
        h->tap(vc->inputView()->replyButton());
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMore, loads) && pendingReplies().isEmpty(); }));
        h->settle();
        EXPECT_TRUE(h->hudTexts().contains(QStringLiteral("操作成功!"))) << h->hudTexts().join(u',').toStdString();
        h->advance(ZVHUD::maximumToastDuration + 1);
        ASSERT_NO_FATAL_FAILURE(zvtest::expectFailedPage(*h, failure.says, vc->tableView()->numberOfRowsInSection(0) > 0));
        EXPECT_EQ(zvtest::shownReloadPage(*h), vc->failedPage());
        if (i == 1)
            h->screenshot(QStringLiteral("homework_one_answer_comments_failed_after_comment"));

        const int again = server().requestCount(kMore);
        ASSERT_NO_FATAL_FAILURE(zvtest::tryAgainOnPage(*h, zvtest::Retry::Tap));
        ASSERT_TRUE(zvtest::waitUntil([&] { return answeredSince(kMore, again); }));
        h->advance(1);
        EXPECT_EQ(server().requestCount(kMore), again + 1);
        zvtest::expectTriedAgain(*h, shownTimes(vc, text) == 1);
    }
}

// A comment just sent is shown: the list moves to its row, however tall the answer above it
// (a recording and pictures) and however many comments came before it.
TEST_F(OneAnswer, ACommentJustSentIsScrolledIntoView)
{
    QJsonArray pictures;
    for (int i = 0; i < 3; ++i)
        pictures.append(QJsonObject{{"fileType", "6"}, {"url", ""}, {"fileName", QStringLiteral("图%1.jpg").arg(i)}});
    open(QStringLiteral("student"), answerJSON({{"files", pictures}, {"tapeFileUrl", "http://files.local/a.mp3"}}));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !vc->comments().isEmpty(); }));
    const qsizetype before = vc->comments().size();
    h->settle();
    const QString text = QStringLiteral("我也喜欢第二段");
    h->typeText(vc->inputView()->replyInputView()->internalTextView(), text);
    h->tap(vc->inputView()->replyButton());
    waitToast(QStringLiteral("操作成功!"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->comments().size() == before + 1; }));
    h->settle();
    h->advance(1);
    ui::TableView* table = vc->tableView();
    const int row = int(vc->comments().size() - 1);
    ASSERT_EQ(vc->comments().last()->commentContent, text);
    const ui::Rect rect = table->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    const double top = table->contentOffset().y, bottom = top + table->bounds().height();
    EXPECT_GE(rect.minY(), top - 0.5) << "row " << rect.minY() << "-" << rect.maxY() << ", list shows " << top << "-" << bottom;
    EXPECT_LE(rect.maxY(), bottom + 0.5) << "row " << rect.minY() << "-" << rect.maxY() << ", list shows " << top << "-" << bottom;
    EXPECT_TRUE(h->hasText(text));
    h->screenshot(QStringLiteral("homework_one_answer_new_comment"));
}

TEST_F(OneAnswer, WithoutAnAnswerIdTheCommentLeavesTheKeyOutAndTheRestSendItEmpty)
{
    open(QStringLiteral("teacher"), answerJSON({{"answerId", QJsonValue::Null}}));
    EXPECT_EQ(server().lastRequest(kMore).keys.value("answerId"), QJsonValue(QStringLiteral("")));

    // A refused comment keeps what was typed.
    server().queueAnswer(kComment, {{"state", "0"}});
    h->typeText(vc->inputView()->replyInputView()->internalTextView(), QStringLiteral("加油"));
    h->tap(vc->inputView()->replyButton());
    waitToast(QStringLiteral("操作失败!"));
    EXPECT_FALSE(server().lastRequest(kComment).keys.contains("answerId"));
    EXPECT_EQ(vc->inputView()->replyInputView()->text(), QStringLiteral("加油"));
    // Still typing: the first tap outside the bar ends it.
    h->tap(vc->inputView()->tapView());

    server().queueAnswer(QStringLiteral("workManager/praise"), {{"state", "1"}});
    h->tap(vc->cell()->upButton());
    waitToast(QStringLiteral("操作成功!"));
    EXPECT_EQ(server().lastRequest(QStringLiteral("workManager/praise")).keys.value("answerId"), QJsonValue(QStringLiteral("")));
}

TEST_F(OneAnswer, AGradeStaysACodeAndARefusalPutsTheOldOneBack)
{
    struct Case {
        int index;
        bool accepted;
        const char* after;
        const char* toast;
    };
    const Case cases[] = {
        {2, true, "3", "操作成功!"},
        {3, false, "3", "操作失败!"},
        {0, true, "1", "操作成功!"},
    };
    open(QStringLiteral("teacher"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.accepted)
            server().queueAnswer(kScore, {{"state", "1"}});
        else
            server().queueAnswer(kScore, {{"state", "0"}});
        ZVWorkInfoView* info = vc->cell()->workInfoView();
        h->tap(info->operateButton());
        EXPECT_TRUE(commit->scoreExpand);
        h->tap(info->scores()[c.index]);
        EXPECT_FALSE(commit->scoreExpand);
        waitToast(QString::fromUtf8(c.toast));
        EXPECT_EQ(server().lastRequest(kScore).keys.value("score").toString(), QString::number(c.index + 1));
        EXPECT_EQ(commit->score, QLatin1String(c.after));
        EXPECT_EQ(vc->cell()->workInfoView()->operateButton()->currentTitle(),
                  QString(QChar(u'A' + (QLatin1String(c.after).toString().toInt() - 1))));
    }

    // The new grade shows before the answer comes, as a code the cell can read.
    server().queueAnswer(kScore, {{"state", "0"}});
    vc->makeScoreWithIndex(1, QStringLiteral("2"));
    EXPECT_EQ(commit->score, QStringLiteral("2"));
    EXPECT_EQ(vc->cell()->workInfoView()->operateButton()->currentTitle(), QStringLiteral("B"));
    waitToast(QStringLiteral("操作失败!"));
    EXPECT_EQ(commit->score, QStringLiteral("1"));
}

TEST_F(OneAnswer, PicturesAndTheCommentButtonOfTheHeaderOpenNothing)
{
    open(QStringLiteral("teacher"),
         answerJSON({{"files", QJsonArray{QJsonObject{{"url", "http://files.local/a.jpg"}, {"fileType", "6"}, {"fileName", "a.jpg"}}}}}));
    ASSERT_FALSE(vc->cell()->imageShowView()->tiles().isEmpty());
    h->tap(vc->cell()->imageShowView()->tiles()[0]);
    h->tap(vc->cell()->cmtButton());
    h->advance(1);
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// A praise, a grade or a comment answered after the teacher has left the screen: the window tells
// how it went, and the answer's record, which the opener's list shows, holds what the school took.
TEST_F(OneAnswer, AChangeAnsweredAfterTheScreenHasGoneIsToldOnTheWindow)
{
    enum class Change { Praise, Grade, Comment };
    enum class Answer { Taken, Refused, Lost };
    struct Case {
        const char* name;
        Change change;
        Answer answer;
        const char16_t* toast;
    };
    const Case cases[] = {
        {"praise taken", Change::Praise, Answer::Taken, u"操作成功!"},
        {"praise refused", Change::Praise, Answer::Refused, u"操作失败!"},
        {"grade taken", Change::Grade, Answer::Taken, u"操作成功!"},
        {"grade lost", Change::Grade, Answer::Lost, u"网络异常，可放心重试"},
        {"comment taken", Change::Comment, Answer::Taken, u"操作成功!"},
        {"comment lost", Change::Comment, Answer::Lost, u"网络异常，可放心重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("teacher"));
        int commentsSent = 0;
        vc->setCommentSentBlock([&commentsSent] { ++commentsSent; });
        // The comments the screen loaded are in: only the change is out when the screen goes.
        ASSERT_TRUE(zvtest::waitUntil([&] { return pendingReplies().isEmpty(); }));
        const QString path = c.change == Change::Praise ? QStringLiteral("workManager/praise") : c.change == Change::Grade ? kScore : kComment;
        zvtest::UnreliableNetwork network(server());
        network.holdAnswers(path);
        server().queueAnswer(path, {{"state", c.answer == Answer::Refused ? "0" : "1"}});
        if (c.answer == Answer::Lost)
            network.cutAnswer(path, 1, zvtest::UnreliableNetwork::Loss::CutAfterHead);
        const int asked = server().requestCount(path);
        if (c.change == Change::Praise) {
            h->tap(vc->cell()->upButton());
        } else if (c.change == Change::Grade) {
            h->tap(vc->cell()->workInfoView()->operateButton());
            h->tap(vc->cell()->workInfoView()->scores()[2]);
        } else {
            h->typeText(vc->inputView()->replyInputView()->internalTextView(), QStringLiteral("写得好"));
            h->tap(vc->inputView()->replyButton());
        }
        ASSERT_TRUE(answerOnceGone(network, path, asked, vc, [&] {
            vc = nullptr;
            nav->popViewControllerAnimated(true);
            h->advance(0.5);
        }));
        h->settle();
        EXPECT_TRUE(h->hudTexts().contains(QString::fromUtf16(c.toast))) << h->hudTexts().join(u',').toStdString();
        const bool taken = c.answer == Answer::Taken;
        if (c.change == Change::Praise) {
            EXPECT_EQ(commit->praiseStatus, taken ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (c.change == Change::Grade) {
            // A lost answer puts back the grade shown before: trying again is safe.
            EXPECT_EQ(commit->score, taken ? QStringLiteral("3") : QStringLiteral("1"));
        } else {
            EXPECT_EQ(commentsSent, taken ? 1 : 0);
        }
        h->advance(5);
    }
}

} // namespace ZVHomeWorkDetailViewControllerTest
