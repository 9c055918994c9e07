/*
 * Drives the cloud-learn HTTP tool against the test server through the ToolCallTest helpers. It
 * first checks the path and keys each operation posts, then that the answers for children,
 * lessons, the app centre, elite-class tasks, subjects and word scores fill the result objects. A
 * second fixture, WordAudioTest, runs downLoadEnglishFile batches and inspects the english folder
 * under the sandbox documents path. There a file is named by the MD5 of its address, a stale .tmp
 * must not survive, and one of the completion or failure blocks must run, chosen by how many files
 * failed.
 */
#include "DevDemoMedia.h"
#include "NSStringPassword.h"
#include "Sandbox.h"
#include "ToolCallTest.h"
#include "ZVChildrenInfoResult.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVEnglishLearnTypeResult.h"
#include "ZVEnglishLearnWordResult.h"
#include "ZVImproveLessonInfoResult.h"
#include "ZVImproveScoreInfoResult.h"
#include "ZVSchoolClassAboutInfoResult.h"
#include "ZVSchoolClassListInfoResult.h"
#include "ZVSchoolSubjectResult.h"
#include "ZVSchoolWorkInfoResult.h"
#include "ZVStoreInfo.h"
#include "ZVStoreInfoResult.h"
#include "ZVWork.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

using namespace zvtest;
using Tool = ZVCloudLearnHTTPTool;
using Base = ZVBaseHTTPResult;
using Op = ToolOp;

namespace {

// Adds nothing to ToolCallTest; it only gives these tests their own fixture name.
class CloudLearnToolTest : public ToolCallTest {};

} // namespace

TEST_F(CloudLearnToolTest, EveryOperationPostsItsPathWithExactlyTheCallersKeys)
{
    // One row per request: the account to sign in with, a label for the trace, the operation, the
    // server path it must post to and the keys the caller passes.
    struct Case {
        const char* account;
        const char* what;
        Op op;
        QString path;
        QJsonObject keys;
    };
    // Some paths appear in more than one row with different keys. getSpokenEnglishType is asked
    // for top categories with only a student id and for sub-categories with ekCode E1.
    // getEliteSchoolClassTask is asked with type 1 for a class replay and type 2 with a subject
    // and elite id.
    const std::vector<Case> cases = {
        {"parent", "children", Tool::chidrenWithParam, "appCenter/getUserLearnApp", {}},
        {"parent", "top categories", Tool::englishTypeWithParam, "appCenter/getSpokenEnglishType", {{"studentId", "20001"}}},
        {"parent", "sub-categories", Tool::englishTypeWithParam, "appCenter/getSpokenEnglishType", {{"ekCode", "E1"}, {"studentId", "30001"}}},
        {"student", "words", Tool::englishWordWithParam, "appCenter/getSpokenEnglishWords", {{"ekCode", "E101"}}},
        {"parent", "courses", Tool::magicWorkInfoWithParam, "appCenter/userMagicWorkInfo", {{"studentId", "20001"}, {"schoolId", "5001"}}},
        {"student", "course lessons", Tool::magicWorkLessonInfoWithParam, "appCenter/userMagicWorkLessonInfo",
         {{"studentId", "20001"}, {"schoolId", "5001"}, {"bookId", "m3201"}}},
        {"student", "challenge logs", Tool::magicWorkLogInfoWithParam, "appCenter/findUserMagicWorkLogs", {{"studentId", "20001"}, {"schoolId", "5001"}}},
        {"student", "elite class about", Tool::schoolClassAboutWithParam, "appCenter/getAboutEliteSchool", {{"eliteId", "3001"}}},
        {"student", "elite classes", Tool::schoolListAboutWithParam, "appCenter/getEliteSchoolInfos", {{"studentId", "20001"}}},
        {"student", "class replay", Tool::schoolClassTaskWithParam, "appCenter/getEliteSchoolClassTask",
         {{"timeline", "0"}, {"type", "1"}, {"studentId", "20001"}}},
        {"parent", "elite tasks of a subject", Tool::schoolClassTaskWithParam, "appCenter/getEliteSchoolClassTask",
         {{"subjectId", "3"}, {"timeline", "0"}, {"type", "2"}, {"eliteId", "3001"}, {"studentId", "20001"}}},
        {"student", "class subjects", Tool::schoolListSubjectWithParam, "appCenter/findSubjectBySchoolAndClass", {{"classId", "9301"}}},
        {"student", "app centre", Tool::storeListWithParam, "appCenter/getStudentApplyStore", {{"studentId", "20001"}}},
    };
    // Signing in happens for every row, because the rows switch between the parent and student
    // accounts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(signIn(c.account));
        // userId is handed to the helper apart from the row's keys, which is why no row lists it.
        expectPostsPathWithExactlyTheseKeys(c.op, c.path, "userId", c.keys);
    }
}

TEST_F(CloudLearnToolTest, AParentSeesOnlyTheirOwnChildren)
{
    ASSERT_TRUE(signIn("parent"));
    // An empty dictionary is enough: no row or call here passes any key for the children list.
    auto children = callTool<ZVChildrenInfoResult>(Tool::chidrenWithParam, ZVBaseHTTPParam::paramWithDict({}));
    ASSERT_EQ(children.result->students.size(), 2);
    EXPECT_EQ(children.result->students[0]->studentName, u"李小明");
    EXPECT_EQ(children.result->students[0]->isHaveMagicWork, u"1");
    // The second child has other learning apps.
    EXPECT_EQ(children.result->students[1]->studentName, u"李小雨");
    EXPECT_EQ(children.result->students[1]->isHaveMagicWork, u"0");
    // The student id here is neither of this parent's two children, so the app-centre request must
    // be refused with state 0.
    auto other = callTool<ZVStoreInfoResult>(Tool::storeListWithParam, ZVBaseHTTPParam::paramWithDict({{"studentId", "230202"}}));
    EXPECT_EQ(other.result->state, u"0");
}

TEST_F(CloudLearnToolTest, ALessonInfoAnswerFillsLessonsAndTheCourseWithItsTiers)
{
    ASSERT_TRUE(signIn("student"));
    auto answer = callTool<ZVImproveLessonInfoResult>(
        Tool::magicWorkLessonInfoWithParam, ZVBaseHTTPParam::paramWithDict({{"studentId", "20001"}, {"schoolId", "5001"}, {"bookId", "m3201"}}));
    // Six lessons come back. Index 1 is checked for its name and its question bank id.
    ASSERT_EQ(answer.result->magicWorkLessonInfos.size(), 6);
    EXPECT_EQ(answer.result->magicWorkLessonInfos[1]->lessonName, u"两位数加两位数");
    EXPECT_EQ(answer.result->magicWorkLessonInfos[1]->bankId, u"q3201b");
    ASSERT_TRUE(answer.result->workInfo);
    // The demo student has played five of the six lessons.
    EXPECT_EQ(answer.result->workInfo->percent, u"83");
    // The course record carries its score tiers as a list; the first tier is checked for a score
    // of 10 reached once.
    ASSERT_EQ(answer.result->workInfo->records.size(), 4);
    EXPECT_EQ(answer.result->workInfo->records[0]->score, u"10");
    EXPECT_EQ(answer.result->workInfo->records[0]->recordCount, u"1");
}

TEST_F(CloudLearnToolTest, AnAppCentreAnswerMapsEliteClassesAndPictures)
{
    ASSERT_TRUE(signIn("student"));
    auto answer = callTool<ZVStoreInfoResult>(Tool::storeListWithParam, ZVBaseHTTPParam::paramWithDict({{"studentId", "20001"}}));
    // Three stores come back and the third is the elite class, of type M.
    ASSERT_EQ(answer.result->storeInfos.size(), 3);
    const ZVStoreInfo& elite = *answer.result->storeInfos[2];
    EXPECT_EQ(elite.type, u"M");
    ASSERT_TRUE(elite.eliteSchoolInfo);
    EXPECT_EQ(elite.eliteSchoolInfo->eliteId, u"3001");
    // The class's eight lesson photos, and the app's screenshot.
    ASSERT_EQ(elite.eliteSchoolInfo->images.size(), 8);
    ASSERT_EQ(elite.images.size(), 1);
    // The screenshot address must start with the test server's base URL, so it can be loaded as
    // given.
    EXPECT_TRUE(elite.images[0]->url.startsWith(server().baseURL()));
    // The first store is not an elite class and leaves eliteSchoolInfo null.
    EXPECT_FALSE(answer.result->storeInfos[0]->eliteSchoolInfo);
}

TEST_F(CloudLearnToolTest, AnEliteTaskAnswerCarriesItsClassHeading)
{
    ASSERT_TRUE(signIn("student"));
    auto replay = callTool<ZVSchoolWorkInfoResult>(Tool::schoolClassTaskWithParam,
                                                   ZVBaseHTTPParam::paramWithDict({{"timeline", "0"}, {"type", "1"}, {"studentId", "20001"}}));
    // The class heading is a separate object on the result, required before its fields are read.
    ASSERT_TRUE(replay.result->schoolAndClass);
    EXPECT_EQ(replay.result->schoolAndClass->className, u"三年级二班");
    EXPECT_EQ(replay.result->schoolAndClass->userCount, u"11");
    // The replay is the class's homework: a full first page.
    EXPECT_EQ(replay.result->taskItems.size(), 10);

    // Same operation as above, now with type 2, a subject and an elite id instead of the student's
    // own class replay.
    auto english = callTool<ZVSchoolWorkInfoResult>(
        Tool::schoolClassTaskWithParam,
        ZVBaseHTTPParam::paramWithDict({{"subjectId", "3"}, {"timeline", "0"}, {"type", "2"}, {"eliteId", "3001"}, {"studentId", "20001"}}));
    EXPECT_EQ(english.result->schoolAndClass->years, u"2021");
    ASSERT_EQ(english.result->taskItems.size(), 3);
    ZVWork& newest = *english.result->taskItems[0];
    EXPECT_EQ(newest.userName, u"林晓");
    // taskId(), taskType() and audio() are methods on ZVWork, while userName and classes are read
    // as fields.
    EXPECT_EQ(newest.taskId(), u"7303");
    EXPECT_EQ(newest.taskType(), u"3");
    EXPECT_TRUE(newest.audio().startsWith(server().baseURL()));
    ASSERT_EQ(newest.classes.size(), 1);
    // The task's class must be the same class the answer's heading names.
    EXPECT_EQ(newest.classes[0]->className, english.result->schoolAndClass->className);
    // The picture-book task carries its picture as a resource record.
    const ZVWork& book = *english.result->taskItems[1];
    ASSERT_EQ(book.resources.size(), 1);
    // The resource record is matched by its fileType code and an address on the test server.
    EXPECT_EQ(book.resources[0]->fileType, u"6");
    EXPECT_TRUE(book.resources[0]->url.startsWith(server().baseURL()));
    EXPECT_EQ(english.result->taskItems[2]->englishWords, u"Good morning. How are you?");
}

TEST_F(CloudLearnToolTest, TheSubjectsOfAClassMapToSubjectRecords)
{
    ASSERT_TRUE(signIn("student"));
    struct Case {
        const char* classId;
        QStringList names;
    };
    // Class 302 has three subjects in this order and 9301 one. An unknown class still answers,
    // with no subjects.
    const std::vector<Case> cases = {
        {"302", {"语文", "数学", "英语"}},
        {"9301", {"英语"}},
        {"no-such-class", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        auto answer = callTool<ZVSchoolSubjectResult>(Tool::schoolListSubjectWithParam, ZVBaseHTTPParam::paramWithDict({{"classId", c.classId}}));
        // Even the unknown class must answer state 1; only its subject list is empty.
        ASSERT_EQ(answer.result->state, u"1");
        QStringList names;
        for (const auto& subject : answer.result->subjects) {
            // Every mapped subject needs an id, not just a name.
            EXPECT_FALSE(subject->subjectId.isEmpty());
            names.append(subject->subjectName);
        }
        // QStringList comparison checks order as well as contents.
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(CloudLearnToolTest, AScoreOnAWordShowsInItsWordAndCategory)
{
    ASSERT_TRUE(signIn("student"));
    // The word list for category E101 holds six words, the first being cat with an audio address
    // under /files/english/.
    auto words = callTool<ZVEnglishLearnWordResult>(Tool::englishWordWithParam, ZVBaseHTTPParam::paramWithDict({{"ekCode", "E101"}}));
    ASSERT_EQ(words.result->words.size(), 6);
    const auto cat = words.result->words[0];
    EXPECT_EQ(cat->enWord, u"cat");
    EXPECT_TRUE(cat->fileUrl.startsWith(server().baseURL() + "/files/english/"));
    // The score is posted straight through baseRequestURL with no callbacks, so the test cannot
    // wait on an answer. It waits until the server has seen the request instead.
    ZVBaseHTTPTool::baseRequestURL("appCenter/addUserSpokenEnglishScore", envelope(signedKeys("userId", {{"score", "86"}, {"eId", cat->enId}})),
                                   nullptr, nullptr);
    EXPECT_TRUE(waitUntil([&] { return server().requestCount("appCenter/addUserSpokenEnglishScore") == 1; }));
    // Fetching the words again must show the posted score on the same word.
    words = callTool<ZVEnglishLearnWordResult>(Tool::englishWordWithParam, ZVBaseHTTPParam::paramWithDict({{"ekCode", "E101"}}));
    EXPECT_EQ(words.result->words[0]->score, u"86");
    // The category list for E1 is fetched after the score so its first entry's percent reflects
    // it.
    auto types = callTool<ZVEnglishLearnTypeResult>(Tool::englishTypeWithParam, ZVBaseHTTPParam::paramWithDict({{"ekCode", "E1"}, {"studentId", "20001"}}));
    ASSERT_EQ(types.result->types.size(), 3);
    EXPECT_EQ(types.result->types[0]->percent, u"16");
    // zipType is an unsigned field, hence the 0u.
    EXPECT_EQ(types.result->types[0]->zipType, 0u);
}

// ---- Batch download of word audio

namespace {

// Each test hands downLoadEnglishFile a list of addresses and reads back the folder the tool
// stores into, compared with the bytes the test server serves.
class WordAudioTest : public ServerTest {
protected:
    // Address of a file the test server serves from its english media folder.
    QString url(const QString& name) const { return m_base + "/files/english/" + name + ".mp3"; }
    // Address with no file behind it. The number keeps every such address, and so its MD5 file
    // name, distinct.
    QString missing(int i) const { return m_base + QStringLiteral("/files/english/missing%1.mp3").arg(i); }
    // Folder the tool is expected to store word audio into.
    static QString englishFolder() { return platform::Sandbox::documentsPath() + "/file/english"; }
    // Path without extension; tests append .tmp or .mp3 to it.
    static QString stem(const QString& address) { return englishFolder() + '/' + NSStringPassword::md5(address); }
    // Only files, sorted by name, so comparisons with a QStringList are stable.
    static QStringList folderEntries() { return QDir(englishFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }
    // Reads the bytes the server would send for a name, or an empty array when the file cannot be
    // opened.
    static QByteArray served(const QString& name)
    {
        QFile f(dev::defaultMediaDir() + "/files/english/" + name + ".mp3");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT_TRUE in a void helper returns only from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        // The folder may not exist yet in a fresh sandbox.
        QDir().mkpath(englishFolder());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Counts how often each block ran; a correct batch ends with one of them at 1 and the other at
    // 0.
    struct Outcome {
        int completions = 0;
        int failures = 0;
        QStringList filesAtEnd;  // what the folder held when the block ran
    };
    // Both blocks capture the same shared Outcome, so it stays alive however long after the call
    // the tool runs them. The test keeps the returned pointer to poll it.
    std::shared_ptr<Outcome> run(const QStringList& urls)
    {
        auto outcome = std::make_shared<Outcome>();
        Tool::downLoadEnglishFile(
            urls,
            [outcome] {
                ++outcome->completions;
                // The folder is read inside the block, so a download still running at that moment
                // would be missing from the list.
                outcome->filesAtEnd = folderEntries();
            },
            [outcome] {
                ++outcome->failures;
                outcome->filesAtEnd = folderEntries();
            });
        return outcome;
    }
    // True once either block has run, which is what the tests wait for.
    static bool ended(const Outcome& o) { return o.completions + o.failures > 0; }

    void SetUp() override
    {
        ServerTest::SetUp();
        // Read after ServerTest::SetUp, so it holds the base URL of the server set up for this
        // test.
        m_base = server().baseURL();
    }
    QString m_base;
};

} // namespace

TEST_F(WordAudioTest, AudioLandsUnderTheMd5OfItsAddressAndReplacesAStaleTmpFile)
{
    const QString address = url("apple");
    // A leftover .tmp under the same stem is planted first; afterwards the folder must hold only
    // the .mp3.
    ASSERT_NO_FATAL_FAILURE(writeFile(stem(address) + ".tmp", "left over from an interrupted download"));
    auto outcome = run({address});
    ASSERT_TRUE(waitUntil([&] { return ended(*outcome); }));
    EXPECT_EQ(outcome->completions, 1);
    EXPECT_EQ(outcome->failures, 0);
    // englishFilePath must name the same file the download wrote: the address's MD5 plus .mp3.
    EXPECT_EQ(Tool::englishFilePath(address), stem(address) + ".mp3");
    EXPECT_EQ(folderEntries(), QStringList{NSStringPassword::md5(address) + ".mp3"});
    QFile f(stem(address) + ".mp3");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), served("apple"));
    // One address, one request: the stale .tmp must not count as stored audio or trigger a second
    // fetch.
    EXPECT_EQ(server().requestCount("files/english/apple.mp3"), 1);
}

TEST_F(WordAudioTest, AFailedDownloadLeavesNoFileAndStillCompletes)
{
    const struct {
        const char* what;
        std::function<void(dev::DevServer&, const QString&)> arrange;
    } cases[] = {
        {"not found", [](dev::DevServer&, const QString&) {}},
        {"connection dropped", [](dev::DevServer& s, const QString& path) { s.queueFault(path, dev::Fault::Drop); }},
        {"server error", [](dev::DevServer& s, const QString& path) { s.queueFault(path, dev::Fault::Http500); }},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString address = missing(++i);
        // The fault is queued on the server path, which has no leading slash. The not-found case
        // arranges nothing, because the missing file itself gives that answer.
        c.arrange(server(), QStringLiteral("files/english/missing%1.mp3").arg(i));
        // A partial .tmp is left beside each failing address; the test then requires the folder to
        // be empty, so it must be gone too.
        ASSERT_NO_FATAL_FAILURE(writeFile(stem(address) + ".tmp", "partial"));
        auto outcome = run({address});
        ASSERT_TRUE(waitUntil([&] { return ended(*outcome); }));
        // One file of one is under the failure threshold.
        EXPECT_EQ(outcome->completions, 1);
        EXPECT_EQ(outcome->failures, 0);
        // On failure the folder lists its contents, to show which file stayed behind.
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(' ').toStdString();
    }
}

// A disk that fills in the middle of a recording keeps no part of it, which would otherwise be
// played as the word, cut short, from then on; the next download, the disk working again, keeps it
// whole.
TEST_F(WordAudioTest, ARecordingTheDiskCannotHoldWholeLeavesNoFileAndTheNextTryKeepsIt)
{
    const QString address = url("apple");
    const QByteArray whole = served("apple");
    // The file must be large enough that half its size falls inside the data, not at its edges.
    ASSERT_GT(whole.size(), 2048) << "large enough to be cut in the middle";
    {
        // The disk limit lasts only while this object is in scope; leaving the braces lets the
        // second run write the whole file.
        const DiskFullAt full(whole.size() / 2);
        auto outcome = run({address});
        ASSERT_TRUE(waitUntil([&] { return ended(*outcome); }));
        // Whatever the blocks report for the cut-short run, neither a partial .mp3 nor a .tmp may
        // remain.
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(' ').toStdString();
    }
    auto outcome = run({address});
    ASSERT_TRUE(waitUntil([&] { return ended(*outcome); }));
    EXPECT_EQ(outcome->completions, 1);
    ASSERT_EQ(folderEntries(), QStringList{NSStringPassword::md5(address) + ".mp3"});
    QFile f(stem(address) + ".mp3");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The second run must store the full file, byte for byte.
    EXPECT_EQ(f.readAll(), whole);
}

TEST_F(WordAudioTest, ABatchWhoseFilesAreStoredCompletesBeforeTheCallReturns)
{
    const QStringList urls = {url("cat"), url("dog"), url("bird")};
    // An .mp3 already under each address's stem counts as stored, whatever it contains.
    for (const QString& u : urls)
        ASSERT_NO_FATAL_FAILURE(writeFile(stem(u) + ".mp3", "stored"));
    auto outcome = run(urls);
    // Checked before any event processing, so the completion block must run inside the call
    // itself.
    EXPECT_EQ(outcome->completions, 1);
    EXPECT_EQ(outcome->failures, 0);
    // Lets any queued network work run, so a request sent late would still show up in the count.
    processEvents();
    EXPECT_EQ(server().requests().size(), 0u);

    // Nothing to fetch is a finished batch too.
    auto none = run({});
    EXPECT_EQ(none->completions, 1);
}

// More than five failed files make the batch fail; five or fewer let it complete. Either block
// runs once, when every download has ended.
TEST_F(WordAudioTest, TheFailureCountRuleHoldsAtFiveAndSixFailures)
{
    const QStringList good = {"red", "green", "blue", "yellow", "black", "pear"};
    for (int failures : {5, 6}) {
        SCOPED_TRACE(failures);
        // The loop runs both rounds in one test, so the folder is cleared to keep the first
        // round's files out of the second.
        QDir(englishFolder()).removeRecursively();
        QStringList urls;
        for (int i = 0; i < 10; ++i)
            urls.append(i < failures ? missing(failures * 100 + i) : url(good[i - failures]));
        // Rotating by three moves the first three failures to the end; with 5 failures the list
        // starts 503, 504, then the five good files, then 500 to 502.
        std::rotate(urls.begin(), urls.begin() + 3, urls.end());  // failures spread through the list
        auto outcome = run(urls);
        ASSERT_TRUE(waitUntil([&] { return ended(*outcome); }));
        // Processing events after the first block ran lets a second, late block show up as a count
        // above 1.
        processEvents();
        EXPECT_EQ(outcome->completions, failures == 5 ? 1 : 0);
        EXPECT_EQ(outcome->failures, failures == 6 ? 1 : 0);
        // The block must see every good file stored: 5 files with 5 failures and 4 with 6, each an
        // .mp3 and none a .tmp.
        EXPECT_EQ(outcome->filesAtEnd.size(), 10 - failures);
        for (const QString& name : outcome->filesAtEnd)
            EXPECT_TRUE(name.endsWith(".mp3"));
    }
}

TEST_F(WordAudioTest, TwoWordsWithOneAddressShareOneFile)
{
    const QString address = url("hello");
    // The same address twice plus one other gives two distinct stems.
    auto outcome = run({address, address, url("goodbye")});
    ASSERT_TRUE(waitUntil([&] { return ended(*outcome); }));
    processEvents();
    EXPECT_EQ(outcome->completions, 1);
    // Two files for three entries: both words with the same address use the one file.
    EXPECT_EQ(folderEntries().size(), 2);
    EXPECT_TRUE(QFile::exists(stem(address) + ".mp3"));
    EXPECT_FALSE(QFile::exists(stem(address) + ".tmp"));
}

TEST_F(WordAudioTest, AWordWithoutAnAddressCountsAsFailedWithoutARequest)
{
    // Six empty addresses are six failures, one more than five, so the batch must fail.
    QStringList urls(6, QString());
    auto outcome = run(urls);
    // No wait precedes these checks, so the failure block must already have run when the call
    // returns, with no request made.
    EXPECT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->completions, 0);
    EXPECT_TRUE(folderEntries().isEmpty());
}
