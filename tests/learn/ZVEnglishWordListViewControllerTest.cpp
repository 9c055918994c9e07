// The word list of a stored word type: stored words first, the server's after, scores, opening
// the practice on the tapped word, and the horn with its cached reference audio.
#include "AudioPlayer.h"
#include "Button.h"
#include "DevDemoMedia.h"
#include "Label.h"
#include "LearnTest.h"
#include "ZVAudioPlayer.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVEnglishLearnType.h"
#include "ZVEnglishLearnWord.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVEnglishWordListViewController.h"
#include "ZVEnglishWordTableViewCell.h"

#include <QFile>
#include <QFileInfo>

namespace ZVEnglishWordListViewControllerTest {

using namespace learntest;

// Builds a word for the E101 type, the same code open() gives the list, so stored and served words
// belong to it. enId is "7" followed by the order, so order "3" gives "73". The meaning is the
// English plus "的意思", which cell(2) checks as "bird的意思".
std::shared_ptr<ZVEnglishLearnWord> word(const QString& order, const QString& en, const QString& score)
{
    auto w = std::make_shared<ZVEnglishLearnWord>();
    w->enId = "7" + order;
    w->eOrder = order;
    w->enWord = en;
    w->chWord = en + "的意思";
    w->score = score;
    w->ekCode = "E101";
    return w;
}

// Wraps the words in a successful server answer: state "1", an empty message, and one object per
// word. fileUrl is copied as it stands, and word() leaves it unset.
QJsonObject wordsAnswer(const QList<std::shared_ptr<ZVEnglishLearnWord>>& words)
{
    QJsonArray out;
    for (const auto& w : words)
        out.append(QJsonObject{{"enId", w->enId}, {"eOrder", w->eOrder}, {"enWord", w->enWord}, {"chWord", w->chWord}, {"score", w->score},
                               {"ekCode", w->ekCode}, {"fileUrl", w->fileUrl}});
    return {{"state", "1"}, {"message", ""}, {"words", out}};
}

class WordList : public LearnScreenTest {
protected:
    // The practice screen is faked under its display class name, so a row tap leaves a
    // FakePractice on top that the tests can inspect.
    void SetUp() override
    {
        LearnScreenTest::SetUp();
        ASSERT_TRUE(signIn("student"));
        fakeScreen(QLatin1String(ZVEnglishWordDisplayInput::kClassName));
    }
    // The list pushed as the word types push it; until the main loop turns, no answer is in.
    ZVEnglishWordListViewController* open(bool letItAppear = true)
    {
        auto type = std::make_shared<ZVEnglishLearnType>();
        type->ekCode = "E101";
        type->ekName = "动物 Animals";
        list = new ZVEnglishWordListViewController();
        list->setLearnType(type);
        // The default path goes through push(), which lets the list appear. The path below only
        // pushes onto a fresh navigation controller and returns before any event turns. Callers
        // can then read dataSource() while it holds only the stored words.
        if (letItAppear)
            return push(list);
        // The plain root screen gives tapBack somewhere to return to below the list.
        nav = new ZVNavigationController(new ui::ViewController());
        h.open(nav);
        nav->pushViewController(list, true);
        return list;
    }
    static QStringList englishOf(const QList<std::shared_ptr<ZVEnglishLearnWord>>& words)
    {
        QStringList out;
        for (const auto& w : words)
            out << w->enWord;
        return out;
    }
    QStringList titles()
    {
        // Each row's title reads as order, dot, English, for example "3.bird".
        return rowTexts(list->tableView(), [](ui::TableViewCell* c) { return static_cast<ZVEnglishWordTableViewCell*>(c)->titleLabel()->text(); });
    }
    QStringList scores()
    {
        return rowTexts(list->tableView(), [](ui::TableViewCell* c) { return static_cast<ZVEnglishWordTableViewCell*>(c)->scoreLabel()->text(); });
    }
    ZVEnglishWordTableViewCell* cell(int section)
    {
        // Each word sits in a section of its own with a single row, so the index path is row 0 of
        // the given section.
        return static_cast<ZVEnglishWordTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, section}));
    }
    ZVEnglishWordListViewController* list = nullptr;
};

TEST_F(WordList, StoredWordsShowAtOnceAndStayWhenTheServerCannotBeReached)
{
    // Scores "0" and "" both show as an empty score label, while "85" and "100" show as given.
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({word("1", "cat", "0"), word("2", "dog", ""), word("3", "bird", "85"), word("4", "panda", "100")}, "E101"));
    // Only this one request fails, so the words already in the database must survive it.
    server().queueFault("appCenter/getSpokenEnglishWords", dev::Fault::Http500);
    open(false);
    // This is read before any time passes, so the stored words are in place as soon as the list is
    // pushed.
    EXPECT_EQ(englishOf(list->dataSource()), QStringList({"cat", "dog", "bird", "panda"}));
    h.advance(0.5);
    EXPECT_EQ(list->title(), QStringLiteral("动物 Animals"));
    EXPECT_EQ(titles(), QStringList({"1.cat", "2.dog", "3.bird", "4.panda"}));
    EXPECT_EQ(scores(), QStringList({"", "", "85", "100"}));
    EXPECT_EQ(cell(2)->detailLabel()->text(), QStringLiteral("bird的意思"));
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), 75);
    ASSERT_TRUE(zvtest::waitUntil([&] { return h.hudText() == QStringLiteral("网络异常"); }));
    // QJsonObject sorts its keys, which is why the expected list is alphabetical.
    EXPECT_EQ(server().lastRequest("appCenter/getSpokenEnglishWords").keys.keys(), QStringList({"ekCode", "token", "userId"}));
    EXPECT_EQ(titles(), QStringList({"1.cat", "2.dog", "3.bird", "4.panda"}));
    h.screenshot(QStringLiteral("learn-english-words-stored"));
}

TEST_F(WordList, TheServersWordsReplaceTheStoredOnesAndATapOpensThePracticeOnThatWord)
{
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({word("1", "old", "0")}, "E101"));
    open(false);
    EXPECT_EQ(englishOf(list->dataSource()), QStringList{"old"});
    // The server's six default words replace the single stored "old" word rather than being added
    // after it.
    ASSERT_TRUE(zvtest::waitUntil([&] { return list->dataSource().size() == 6; }));
    h.settle();
    EXPECT_EQ(titles(), QStringList({"1.cat", "2.dog", "3.bird", "4.panda", "5.monkey", "6.elephant"}));
    h.screenshot(QStringLiteral("learn-english-words"));

    // The tap on section 2 opens the practice at 3, so the practice index counts from one.
    tapRow(list->tableView(), {0, 2});
    auto* practice = top<FakePractice>();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->index, 3);
    EXPECT_EQ(practice->dataSource, list->dataSource()) << "the same word objects";
    // A row of -1 means the tap leaves no row selected.
    EXPECT_EQ(list->tableView()->indexPathForSelectedRow().row, -1);

    // What the practice writes into its word shows when the list comes back, without a request.
    const int asked = server().requestCount("appCenter/getSpokenEnglishWords");
    // The practice writes into the same shared object the list holds. The list shows 92 on return
    // without refetching, and the request count stays unchanged.
    practice->dataSource.at(2)->score = "92";
    ASSERT_TRUE(h.tapBack(nav));
    h.advance(0.5);
    EXPECT_EQ(scores().at(2), QStringLiteral("92"));
    EXPECT_EQ(server().requestCount("appCenter/getSpokenEnglishWords"), asked);
}

TEST_F(WordList, APositionThatDoesNotNameTheTappedWordOpensThePracticeAtTheTappedRow)
{
    // Orders with a gap past the end and a repeat: the practice must show the tapped word.
    server().queueAnswer("appCenter/getSpokenEnglishWords",
                         wordsAnswer({word("1", "cat", "0"), word("9", "dog", "0"), word("2", "bird", "0"), word("2", "panda", "0"), word("0", "fox", "0")}));
    open();
    ASSERT_TRUE(zvtest::waitUntil([&] { return list->dataSource().size() == 5; }));
    h.settle();
    const QList<qint64> expected{1, 2, 3, 4, 5};
    for (int section = 0; section < 5; ++section) {
        SCOPED_TRACE(section);
        // The index is the section plus one whatever eOrder says. Section 1 holds dog, whose order
        // is 9, yet it opens at 2.
        EXPECT_EQ(list->practiceIndexForSection(section), expected[section]);
    }
    tapRow(list->tableView(), {0, 1});
    auto* practice = top<FakePractice>();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->index, 2);
    // Subtracting one turns the one-based index back into a list position, which must land on the
    // tapped word.
    EXPECT_EQ(practice->dataSource.at(practice->index - 1)->enWord, QStringLiteral("dog"));
}

TEST_F(WordList, TheHornPlaysTheCachedAudioOrFetchesItFirst)
{
    open();
    ASSERT_TRUE(zvtest::waitUntil([&] { return list->dataSource().size() == 6; }));
    h.settle();
    const QString catURL = audioURL("cat");
    ASSERT_EQ(list->dataSource().at(0)->fileUrl, catURL);
    // The cat's audio is on the phone already, under the MD5 of its address.
    const QString catPath = ZVCloudLearnHTTPTool::englishFilePath(catURL);
    // The file is placed at the path the list computes for the URL, so the horn finds it cached.
    ASSERT_TRUE(QFile::copy(dev::defaultMediaDir() + "/files/english/cat.mp3", catPath));
    ASSERT_TRUE(h.tap(cell(0)->horeButton()));
    ZVAudioPlayer* player = ZVAudioPlayer::audioPlayer();
    EXPECT_TRUE(player->isPlay());
    ASSERT_NE(player->player(), nullptr);
    EXPECT_EQ(player->player()->source(), catPath);
    // A cached file is played without a single download request.
    EXPECT_EQ(server().requestCount("files/english/cat.mp3"), 0);

    // The dog's is fetched first, kept as md5(url).mp3, then played in place of the cat's.
    const QString dogPath = ZVCloudLearnHTTPTool::englishFilePath(audioURL("dog"));
    EXPECT_FALSE(QFileInfo::exists(dogPath));
    ASSERT_TRUE(h.tap(cell(1)->horeButton()));
    // The dog's file is downloaded first, so the wait lasts until the player's source switches to
    // the new path.
    ASSERT_TRUE(zvtest::waitUntil([&] { return player->player() && player->player()->source() == dogPath; }));
    EXPECT_TRUE(QFileInfo::exists(dogPath));
    EXPECT_TRUE(player->isPlay());
    EXPECT_EQ(server().requestCount("files/english/dog.mp3"), 1);
    EXPECT_EQ(nav->topViewController(), list) << "the horn opens nothing";
    // The player is shared across screens, so it is stopped here to keep it from playing on after
    // the test.
    player->stopPlay();
}

} // namespace ZVEnglishWordListViewControllerTest
