/*
 * Checks the static helpers of ZVEnglishWordDBTool against a real store. Words go in through
 * addWithArray under a category id. They are read back through queryWithSuperId, exitSuperId and
 * ZVEnglishWord::fetch, changed by updateScore and removed by the two delete calls. The fixture
 * signs in as u1 before every test, and signInAs switches users mid-test to show that rows are
 * kept per user. record derives every text field from the id, so each expectation can be rebuilt
 * from the id alone.
 */
#include "StoreTest.h"
#include "ZVEnglishWord.h"
#include "ZVEnglishWordDBTool.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Builds a word as if it came from the server, with every text field derived from enId so a
// read-back row can be checked field by field. For enId "w3" the English text is "word w3" and the
// audio link ends in "w3.mp3". ekCode is "k" unless a test passes another.
std::shared_ptr<ZVEnglishLearnWord> record(const QString& enId, const QString& eOrder, const QString& score,
                                           const QString& ekCode = QStringLiteral("k"))
{
    auto r = std::make_shared<ZVEnglishLearnWord>();
    r->enId = enId;
    r->enWord = QStringLiteral("word ") + enId;
    r->chWord = QStringLiteral("词") + enId;
    r->ekCode = ekCode;
    r->eOrder = eOrder;
    r->score = score;
    r->fileUrl = QStringLiteral("http://files/") + enId + QStringLiteral(".mp3");
    return r;
}

// Keeps the list's order, so comparing against a QStringList also checks the order the query
// returned.
QStringList ids(const QList<std::shared_ptr<ZVEnglishLearnWord>>& words)
{
    QStringList out;
    for (const auto& w : words)
        out.append(w->enId);
    return out;
}

class ZVEnglishWordDBToolTest : public StoreTest {
protected:
    // The base set-up runs first and only then is u1 signed in, so u1 owns every word a test adds
    // before it switches user.
    void SetUp() override
    {
        StoreTest::SetUp();
        signInAs(QStringLiteral("u1"));
    }
};

} // namespace

TEST_F(ZVEnglishWordDBToolTest, CategoryComesBackInOrderWithScoreTexts)
{
    // Twenty words from the server, out of order, with scores given as number texts or missing.
    QList<std::shared_ptr<ZVEnglishLearnWord>> words;
    // Counting down from 20 hands the words over in reverse order. The ascending result then
    // proves the query orders rows numerically by eOrder, since text order would put "10" before
    // "2". Scores cycle by i % 3: 0 gives an empty text, 1 gives "0" and 2 gives i*4, so i=20
    // gives "80" and i=18 gives an empty text.
    for (int i = 20; i >= 1; --i)
        words.append(record(QStringLiteral("w%1").arg(i), QString::number(i),
                            i % 3 == 0 ? QString() : i % 3 == 1 ? QStringLiteral("0") : QString::number(i * 4)));
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray(words, QStringLiteral("cat")));

    const auto stored = ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("cat"));
    ASSERT_EQ(stored.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const int n = i + 1;
        const auto& w = stored[i];
        EXPECT_EQ(w->enId, QStringLiteral("w%1").arg(n));
        EXPECT_EQ(w->eOrder, QString::number(n));
        // An empty score is read back as "0", so only n with n % 3 == 2 keeps a nonzero text. For
        // example, n=5 gives "20", while n=3 (empty) and n=4 ("0") both give "0".
        EXPECT_EQ(w->score, n % 3 == 2 ? QString::number(n * 4) : QStringLiteral("0"));
        EXPECT_EQ(w->enWord, QStringLiteral("word w%1").arg(n));
        EXPECT_EQ(w->chWord, QStringLiteral("词w%1").arg(n));
        EXPECT_EQ(w->ekCode, QStringLiteral("k"));
        EXPECT_EQ(w->fileUrl, QStringLiteral("http://files/w%1.mp3").arg(n));
        // Fields the server record never set stay null after the round trip instead of becoming
        // empty strings.
        EXPECT_TRUE(w->recordId.isNull());
        EXPECT_TRUE(w->tempScore.isNull());
    }
}

TEST_F(ZVEnglishWordDBToolTest, NumberTextsAreReadLikeTheServerWritesThem)
{
    // Pairs each score text with the integer the stored word holds. Leading spaces are skipped,
    // "85.9" is cut to 85 rather than rounded and "4x" keeps its leading digits. Text with no
    // leading number, or no text at all, gives 0.
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("7"), 7}, {QStringLiteral(" 12"), 12}, {QStringLiteral("85.9"), 85},
        {QStringLiteral("-3"), -3}, {QStringLiteral("abc"), 0}, {QString(), 0}, {QStringLiteral("4x"), 4},
    };
    int n = 0;
    for (const auto& [text, value] : cases) {
        const QString id = QStringLiteral("w%1").arg(++n);
        ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({record(id, QString::number(n), text)}, QStringLiteral("c")));
        // Reads the stored entity directly instead of the tool's string view, so the check is on
        // the integer score itself.
        const auto word = ZVEnglishWord::fetchOne(ZVPredicate::equal(QStringLiteral("enId"), id));
        ASSERT_TRUE(word);
        EXPECT_EQ(word->score(), value) << text.toStdString();
    }
}

TEST_F(ZVEnglishWordDBToolTest, WordsAreKeptPerUser)
{
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({record(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("10"))},
                                                  QStringLiteral("cat")));
    EXPECT_TRUE(ZVEnglishWordDBTool::exitSuperId(QStringLiteral("cat")));

    signInAs(QStringLiteral("u2"));
    // u2 sees nothing in "cat" although u1 stored a word there just before.
    EXPECT_FALSE(ZVEnglishWordDBTool::exitSuperId(QStringLiteral("cat")));
    EXPECT_TRUE(ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("cat")).isEmpty());
    // Another user's score update does not reach u1's word.
    EXPECT_TRUE(ZVEnglishWordDBTool::updateScore(99, QStringLiteral("a"), QStringLiteral("cat")));
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({record(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("20"))},
                                                  QStringLiteral("cat")));
    // u2 can store its own "a" in the same category, with a score kept apart from u1's.
    EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("cat")).first()->score, QStringLiteral("20"));

    signInAs(QStringLiteral("u1"));
    const auto mine = ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("cat"));
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.first()->score, QStringLiteral("10"));

    // Deleting a category removes only the signed-in user's words of it.
    EXPECT_TRUE(ZVEnglishWordDBTool::deleteWithSuperId(QStringLiteral("cat")));
    // settle() sits between the delete and the reads, which then see the delete's result.
    settle();
    EXPECT_FALSE(ZVEnglishWordDBTool::exitSuperId(QStringLiteral("cat")));
    signInAs(QStringLiteral("u2"));
    // u2's word in "cat" survived u1's delete.
    EXPECT_TRUE(ZVEnglishWordDBTool::exitSuperId(QStringLiteral("cat")));
}

TEST_F(ZVEnglishWordDBToolTest, QuotesAndSqlTextInIdsMatchExactlyThemselves)
{
    // Ids carrying quotes, SQL fragments, a LIKE wildcard and a double quote. Each is used at once
    // as word id, ekCode and category, so every lookup by id, code or category must match the text
    // exactly.
    const QStringList tricky{
        QStringLiteral("it's"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("x'); DROP TABLE \"ZVEnglishWord\"; --"),
        QStringLiteral("%"),
        QStringLiteral("a\"b"),
        QStringLiteral("c1' || '"),
    };
    // One ordinary word in c1 serves as the control; the later checks show that no tricky id
    // reaches it.
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({record(QStringLiteral("plain"), QStringLiteral("1"), QStringLiteral("5"))},
                                                  QStringLiteral("c1")));
    // Nothing stored under a tricky id matches yet, however it is written.
    for (const QString& id : tricky)
        EXPECT_FALSE(ZVEnglishWordDBTool::exitSuperId(id)) << id.toStdString();

    // Each tricky id becomes its own category holding one word whose enId and ekCode equal that
    // category.
    for (const QString& id : tricky)
        ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({record(id, QStringLiteral("1"), QStringLiteral("1"), id)}, id));
    for (const QString& id : tricky) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(ZVEnglishWordDBTool::exitSuperId(id));
        const auto words = ZVEnglishWordDBTool::queryWithSuperId(id);
        ASSERT_EQ(words.size(), 1);
        EXPECT_EQ(words.first()->ekCode, id);
        EXPECT_EQ(words.first()->enId, id);
        EXPECT_TRUE(ZVEnglishWordDBTool::updateScore(QStringLiteral("77"), id, id));
        EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId(id).first()->score, QStringLiteral("77"));
    }
    // The plain category is untouched and the table still holds everything.
    EXPECT_EQ(ids(ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("c1"))), QStringList{QStringLiteral("plain")});
    EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("c1")).first()->score, QStringLiteral("5"));
    // Six tricky words plus the plain one make seven rows, so nothing was dropped or duplicated
    // while the ids were in use.
    EXPECT_EQ(ZVEnglishWord::fetch(ZVPredicate()).size(), tricky.size() + 1);
}

TEST_F(ZVEnglishWordDBToolTest, UpdateScoreTakesTextOrNumberAndIgnoresUnknownWords)
{
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({record(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("10"))},
                                                  QStringLiteral("cat")));
    // Scores are passed as a string, an int and a double. The double 72.8 is stored as "72", cut
    // rather than rounded, like the text "85.9" earlier.
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(QStringLiteral("93")), QStringLiteral("93")},
        {QVariant(61), QStringLiteral("61")},
        {QVariant(72.8), QStringLiteral("72")},
    };
    for (const auto& [score, text] : cases) {
        EXPECT_TRUE(ZVEnglishWordDBTool::updateScore(score, QStringLiteral("a"), QStringLiteral("cat")));
        EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("cat")).first()->score, text);
    }
    // An unknown word id, and a category the word is not in, both report success while changing
    // nothing, so the score stays at 72 from the last case.
    EXPECT_TRUE(ZVEnglishWordDBTool::updateScore(5, QStringLiteral("unknown"), QStringLiteral("cat")));
    EXPECT_TRUE(ZVEnglishWordDBTool::updateScore(5, QStringLiteral("a"), QStringLiteral("other")));
    EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("cat")).first()->score, QStringLiteral("72"));
    // No unsaved changes are left in the main context after the updates.
    EXPECT_FALSE(ZVCoreData::instance().mainObjectContext().hasChanges());

    // The score is on disk, not just in memory.
    reopenStore();
    EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("cat")).first()->score, QStringLiteral("72"));
}

TEST_F(ZVEnglishWordDBToolTest, DeleteAllDataRemovesTheWordsOfEveryUser)
{
    // The {} score leaves the text empty. u1 owns "a" in c1 and u2 owns "b" in c2, so a delete
    // limited to one user would leave a row.
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({record(QStringLiteral("a"), QStringLiteral("1"), {})}, QStringLiteral("c1")));
    signInAs(QStringLiteral("u2"));
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({record(QStringLiteral("b"), QStringLiteral("1"), {})}, QStringLiteral("c2")));
    EXPECT_TRUE(ZVEnglishWordDBTool::deleteAllData());
    settle();
    // An empty predicate fetches every row regardless of user.
    EXPECT_TRUE(ZVEnglishWord::fetch(ZVPredicate()).isEmpty());
    reopenStore();
    EXPECT_TRUE(ZVEnglishWord::fetch(ZVPredicate()).isEmpty());
}

TEST_F(ZVEnglishWordDBToolTest, AddingReportsAFailedSave)
{
    // Closing the shared store makes the save inside addWithArray fail. The false result shows the
    // failure is passed on, and the reads after it find nothing.
    ZVCoreData::instance().close();
    EXPECT_FALSE(ZVEnglishWordDBTool::addWithArray({record(QStringLiteral("a"), QStringLiteral("1"), {})}, QStringLiteral("c1")));
    EXPECT_FALSE(ZVEnglishWordDBTool::exitSuperId(QStringLiteral("c1")));
    EXPECT_TRUE(ZVEnglishWordDBTool::queryWithSuperId(QStringLiteral("c1")).isEmpty());
}
