// Spoken-English categories and word types: titles by role, the part done, the pass mark, and
// storing a word type on the phone with the words and their reference audio.
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "LearnTest.h"
#include "NSStringPassword.h"
#include "ZVChildrenInfo.h"
#include "ZVCloudLearnHTTPTool.h"
#include "ZVEnglishLearnTableViewCell.h"
#include "ZVEnglishLearnType.h"
#include "ZVEnglishLearnViewController.h"
#include "ZVEnglishLearnWord.h"
#include "ZVEnglishTypeListViewController.h"
#include "ZVEnglishTypeTableViewCell.h"
#include "ZVEnglishWordDBTool.h"
#include "ZVEnglishWordListViewController.h"

#include <QFileInfo>

namespace ZVEnglishLearnViewControllerTest {

using namespace learntest;

// Runs the spoken-English category list, the word-type list and word-type downloads against the
// dev server. Small helpers build the server's JSON replies. The English fixture opens either
// screen, pushes it and waits until the answer has been handled; openTypes also stores the screen
// in types, which typeCell and download then read. A type's zipType is followed through its
// states: 1 while downloading, 2 once stored with its words in ZVEnglishWordDBTool, and 0 when not
// stored. Missing audio is made by pointing some words at files the server lacks.
QJsonObject category(const QString& code, const QString& name, const QString& percent)
{
    return {{"ekCode", code}, {"ekName", name}, {"ekDesc", name + "的说明"}, {"childNum", "3"}, {"percent", percent}, {"smallUrl", ""}};
}

// Wraps a list of categories or types in a successful reply with an empty message.
QJsonObject typesAnswer(const QJsonArray& types) { return {{"state", "1"}, {"message", ""}, {"types", types}}; }

// Only the code and name are set; openTypes uses the record as the parent type, whose code goes
// out as ekCode and whose name becomes the title.
std::shared_ptr<ZVEnglishLearnType> typeRecord(const QString& code, const QString& name)
{
    auto t = std::make_shared<ZVEnglishLearnType>();
    t->ekCode = code;
    t->ekName = name;
    return t;
}

// Unlike EliteClasses, the fixture signs no one in, so each test picks its role first.
class English : public LearnScreenTest {
protected:
    ZVEnglishLearnViewController* openCategories(std::shared_ptr<ZVChildrenInfo> child)
    {
        auto* screen = new ZVEnglishLearnViewController();
        screen->setChildrenInfo(std::move(child));
        // Counting before the push lets the wait tell this screen's answer from an earlier one on
        // the same path.
        const int asked = server().requestCount("appCenter/getSpokenEnglishType");
        push(screen);
        EXPECT_TRUE(zvtest::waitUntil([&] {
            return answeredSince("appCenter/getSpokenEnglishType", asked) && h.hudText() != QStringLiteral("加载中...");
        }));
        h.settle();
        return screen;
    }
    ZVEnglishTypeListViewController* openTypes(const QJsonObject& answer)
    {
        // The answer is queued before the count and the push, so the screen's first request gets
        // it. Categories and word types share one path; the types screen's request also carries an
        // ekCode key.
        server().queueAnswer("appCenter/getSpokenEnglishType", answer);
        const int asked = server().requestCount("appCenter/getSpokenEnglishType");
        types = new ZVEnglishTypeListViewController();
        types->setLearnType(typeRecord("E1", "小学英语词汇"));
        push(types);
        // Until the request is out the busy message may not show yet, so wait for both.
        EXPECT_TRUE(zvtest::waitUntil([&] {
            return answeredSince("appCenter/getSpokenEnglishType", asked) && h.hudText() != QStringLiteral("加载中...");
        }));
        h.settle();
        return types;
    }
    ZVEnglishTypeTableViewCell* typeCell(int row)
    {
        // Gives null when the row's cell is not a type cell.
        return qobject_cast<ZVEnglishTypeTableViewCell*>(types->tableView()->cellForRowAtIndexPath({row, 0}));
    }
    // Taps the type and waits until its download has ended one way or the other.
    void download(int row)
    {
        tapRow(types->tableView(), {row, 0});
        // zipType 1 means the download is running, so the wait ends on either outcome: 2 when
        // stored or 0 when not.
        ASSERT_TRUE(zvtest::waitUntil([&] { return types->dataSource().at(row)->zipType != 1; }, 20000));
        h.settle();
    }
    // Set by openTypes; null until a test opens the types screen.
    ZVEnglishTypeListViewController* types = nullptr;
};

TEST_F(English, AStudentsCategoriesShowTheirLevelsAndThePartDone)
{
    ASSERT_TRUE(signIn("student"));
    // The four percents cover each case. "40" and "12.5" show as done, while "0" and an empty
    // string both leave the rate label empty.
    server().queueAnswer("appCenter/getSpokenEnglishType",
                         typesAnswer({category("C1", "自然拼读", "40"), category("C2", "日常口语", "0"), category("C3", "课本单词", ""),
                                      category("C4", "绘本", "12.5")}));
    ZVEnglishLearnViewController* screen = openCategories(nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("英语口语"));
    // Without a child the student's own id stands in.
    EXPECT_EQ(server().lastRequest("appCenter/getSpokenEnglishType").keys,
              (QJsonObject{{"studentId", "20001"}, {"userId", "20001"}, {"token", server().lastRequest("appCenter/getSpokenEnglishType").keys.value("token")}}));
    const auto rate = [](ui::TableViewCell* c) { return static_cast<ZVEnglishLearnTableViewCell*>(c)->rateLabel()->text(); };
    // rowTexts reads the rate label of each row in order.
    EXPECT_EQ(rowTexts(screen->tableView(), rate), QStringList({"已完成40%", "", "", "已完成12.5%"}));
    auto* first = static_cast<ZVEnglishLearnTableViewCell*>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(first->titleLabel()->text(), QStringLiteral("自然拼读"));
    EXPECT_EQ(first->typeLabel()->text(), QStringLiteral("自然拼读的说明"));
    EXPECT_EQ(first->numLabel()->text(), QStringLiteral("共3道关卡"));
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 91);
    EXPECT_EQ(screen->tableView()->rectForHeaderInSection(0).height(), 14);
    // The list fills the screen below the title bar, so its last rows can be scrolled to.
    EXPECT_EQ(screen->view()->frame(), ui::Rect(0, 64, 320, 504));
    EXPECT_EQ(screen->tableView()->frame(), ui::Rect(0, 0, 320, 504));
    h.screenshot(QStringLiteral("learn-english-categories"));

    tapRow(screen->tableView(), {0, 1});
    auto* opened = top<ZVEnglishTypeListViewController>();
    ASSERT_NE(opened, nullptr);
    // The pushed list gets the same type object as the tapped row, compared as shared pointers,
    // and that type's name as its title.
    EXPECT_EQ(opened->learnType(), screen->dataSource().at(1));
    EXPECT_EQ(opened->title(), QStringLiteral("日常口语"));
}

TEST_F(English, AParentSeesTheChildsCategoriesUnderTheChildsNameAndOpensNone)
{
    ASSERT_TRUE(signIn("parent"));
    auto child = std::make_shared<ZVChildrenInfo>();
    child->studentId = "20001";
    child->studentName = "李小明";
    ZVEnglishLearnViewController* screen = openCategories(child);
    // For a parent, the child's name follows a bar in the title.
    EXPECT_EQ(screen->title(), QStringLiteral("英语口语|李小明"));
    EXPECT_EQ(server().lastRequest("appCenter/getSpokenEnglishType").keys.value("studentId").toString(), QStringLiteral("20001"));
    // No reply is queued, so the two categories come from the server's own data.
    ASSERT_EQ(screen->dataSource().size(), 2);
    h.screenshot(QStringLiteral("learn-english-categories-parent"));
    tapRow(screen->tableView(), {0, 0});
    EXPECT_EQ(nav->topViewController(), screen);
    // Tapping pushes nothing and leaves no row selected, which shows as a negative row.
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow().row >= 0);
}

TEST_F(English, ARefusedOrLostListShowsWhy)
{
    ASSERT_TRUE(signIn("student"));
    // Each case opens a new categories screen; the toast must match the case, and the list must
    // stay empty.
    for (const FailedAnswer& c : failedAnswers("appCenter/getSpokenEnglishType", "没有分类", "加载失败")) {
        SCOPED_TRACE(c.name);
        c.arrange(server());
        ZVEnglishLearnViewController* screen = openCategories(nullptr);
        EXPECT_EQ(h.hudText(), c.toast);
        EXPECT_TRUE(screen->dataSource().isEmpty());
        // Lets each toast go before the next case reads the hud.
        h.advance(1);
    }
}

TEST_F(English, WordTypesShowThePassMarkAndWhetherTheyAreStored)
{
    ASSERT_TRUE(signIn("student"));
    auto stored = std::make_shared<ZVEnglishLearnWord>();
    stored->enId = "1";
    stored->enWord = "apple";
    stored->eOrder = "1";
    // One word is stored under E102 before the list opens, so that type must show as stored
    // whatever the server says.
    ASSERT_TRUE(ZVEnglishWordDBTool::addWithArray({stored}, "E102"));
    // The percents 100, 99 and empty test the pass mark: only 100 passes, so 99 does not.
    openTypes(typesAnswer({category("E101", "动物 Animals", "100"), category("E102", "水果 Fruits", "99"), category("E103", "颜色 Colours", "")}));
    EXPECT_EQ(types->title(), QStringLiteral("小学英语词汇"));
    const QJsonObject keys = server().lastRequest("appCenter/getSpokenEnglishType").keys;
    // QJsonObject keys come back sorted, so this checks the exact set of four keys sent.
    EXPECT_EQ(keys.keys(), QStringList({"ekCode", "studentId", "token", "userId"}));
    EXPECT_EQ(keys.value("ekCode").toString(), QStringLiteral("E1"));
    EXPECT_EQ(keys.value("studentId").toString(), QStringLiteral("20001"));

    struct Row {
        bool pass;
        quint64 downType;
        const char* colour;
        const char* image;
    };
    // In order, the rows are: the passed type, with the download look and a grey title; the stored
    // type, with downType 2, a darker title and the go image; and the untouched type, with the
    // download look. No row may be animating before a tap.
    const QList<Row> expected{{true, 0, "#999999", "cloudLearn_english_type_download"},
                              {false, 2, "#333333", "cloudLearn_english_type_go"},
                              {false, 0, "#999999", "cloudLearn_english_type_download"}};
    for (int row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        ZVEnglishTypeTableViewCell* cell = typeCell(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->isPass(), expected[row].pass);
        EXPECT_EQ(cell->passButton()->isVisibleOnScreen(), expected[row].pass);
        EXPECT_EQ(cell->downType(), expected[row].downType);
        EXPECT_EQ(cell->titleLabel()->textColor(), QColor(QLatin1String(expected[row].colour)));
        EXPECT_EQ(cell->loadButton()->currentImage().name(), QLatin1String(expected[row].image));
        EXPECT_FALSE(cell->loadButton()->imageView()->isAnimating());
    }
    EXPECT_EQ(types->tableView()->rectForRowAtIndexPath({0, 0}).height(), 91);
    EXPECT_EQ(types->tableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    h.screenshot(QStringLiteral("learn-english-types"));

    // A stored type opens its word list on the first tap, with no download.
    tapRow(types->tableView(), {1, 0});
    auto* words = top<ZVEnglishWordListViewController>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->learnType(), types->dataSource().at(1));
}

// Twenty words, `failures` of whose audio files the server does not have.
QJsonObject wordsWithMissingAudio(const QString& base, int failures)
{
    // Twenty names, one per word; a word's enWord keeps its name even when its file is missing.
    static const char* names[] = {"apple", "banana", "bird", "black", "blue", "cat", "dog", "elephant", "good_morning", "goodbye",
                                  "grape", "green", "hello", "how_are_you", "monkey", "open_your_book", "orange", "panda", "pear", "red"};
    QJsonArray words;
    for (int i = 0; i < 20; ++i) {
        // The last `failures` words point at absent files. With 5, words 15 to 19 use
        // missing15.mp3 to missing19.mp3, while words 0 to 14 keep their real names.
        const QString file = i < 20 - failures ? QLatin1String(names[i]) : QStringLiteral("missing%1").arg(i);
        // eOrder counts from 1 and enId from 900, so each word has its own id and place.
        words.append(QJsonObject{{"enWord", QLatin1String(names[i])}, {"chWord", "词"}, {"ekCode", "T"}, {"eOrder", QString::number(i + 1)},
                                 {"score", "0"}, {"enId", QString::number(900 + i)}, {"fileUrl", base + "/files/english/" + file + ".mp3"}});
    }
    return {{"state", "1"}, {"message", ""}, {"words", words}};
}

TEST_F(English, ATypeIsStoredWhenAtMostFiveOfItsAudioFilesFail)
{
    ASSERT_TRUE(signIn("student"));
    struct Case {
        int failures;
        quint64 zipType;
    };
    // Five misses must still store the type (zipType 2), and six must not (0). Each case uses its
    // own code, T5 or T6, so the second case's database check does not see the first case's words.
    for (const Case& c : {Case{5, 2}, Case{6, 0}}) {
        SCOPED_TRACE(c.failures);
        const QString code = QStringLiteral("T%1").arg(c.failures);
        openTypes(typesAnswer({category(code, "测试", "0")}));
        // The words' addresses are built on the server's base URL, so each file is asked of this
        // server.
        server().queueAnswer("appCenter/getSpokenEnglishWords", wordsWithMissingAudio(server().baseURL(), c.failures));
        const int asked = server().requestCount("appCenter/getSpokenEnglishWords");
        // The server is held while the download is looked at, so it cannot end before.
        server().withState([&](dev::DevState&) {
            tapRow(types->tableView(), {0, 0});
            EXPECT_EQ(types->dataSource().at(0)->zipType, 1u);
            EXPECT_TRUE(typeCell(0)->loadButton()->imageView()->isAnimating());
            EXPECT_EQ(typeCell(0)->loadButton()->imageView()->animationDuration(), 2.0);
            EXPECT_EQ(typeCell(0)->loadButton()->imageView()->animationImages().size(), 4);
            // A second tap while it downloads does nothing.
            tapRow(types->tableView(), {0, 0});
        });
        // After release, the download must end within the wait; zipType leaving 1 marks either
        // outcome.
        ASSERT_TRUE(zvtest::waitUntil([&] { return types->dataSource().at(0)->zipType != 1; }, 20000));
        h.settle();
        // Only one request is counted, so the second tap, made while the download ran, sent
        // nothing.
        EXPECT_EQ(server().requestCount("appCenter/getSpokenEnglishWords"), asked + 1);
        // The words request carries no studentId, unlike the category and type requests.
        EXPECT_EQ(server().lastRequest("appCenter/getSpokenEnglishWords").keys.keys(), QStringList({"ekCode", "token", "userId"}));
        EXPECT_EQ(server().lastRequest("appCenter/getSpokenEnglishWords").keys.value("ekCode").toString(), code);

        EXPECT_EQ(types->dataSource().at(0)->zipType, c.zipType);
        EXPECT_EQ(typeCell(0)->downType(), c.zipType);
        EXPECT_FALSE(typeCell(0)->loadButton()->imageView()->isAnimating());
        // All twenty words are stored when the type is kept, and none otherwise; a partial store
        // would fail both cases.
        EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId(code).size(), c.zipType == 2 ? 20 : 0);
        // Whatever arrived is kept under the MD5 of its address.
        EXPECT_TRUE(QFileInfo::exists(ZVCloudLearnHTTPTool::getEnglishPath() + '/' + NSStringPassword::md5(server().baseURL() + "/files/english/apple.mp3") + ".mp3"));
        // Neither outcome shows a toast, not even when too many files failed.
        EXPECT_TRUE(h.hudText().isEmpty());
    }
}

TEST_F(English, AFailedWordsRequestPutsTheTypeBackToBeTappedAgain)
{
    ASSERT_TRUE(signIn("student"));
    openTypes(typesAnswer({category("E101", "动物 Animals", "0")}));
    // Besides the refused answers, the cases include a dropped connection, which must also leave
    // its toast.
    for (const FailedAnswer& c : failedAnswers("appCenter/getSpokenEnglishWords", "该分类没有单词", "请求失败", dev::Fault::Drop)) {
        SCOPED_TRACE(c.name);
        c.arrange(server());
        download(0);
        // After each failure the type is back at 0, with the case's toast and nothing stored under
        // its code, so the next tap starts a fresh download.
        EXPECT_EQ(types->dataSource().at(0)->zipType, 0u);
        EXPECT_EQ(h.hudText(), c.toast);
        EXPECT_FALSE(ZVEnglishWordDBTool::exitSuperId("E101"));
        h.advance(1);
    }
    // Tapped again, the type is fetched from the server's demo data and stored.
    download(0);
    // The server's own words for E101 number six, and all of them must be in the database.
    EXPECT_EQ(types->dataSource().at(0)->zipType, 2u);
    EXPECT_EQ(ZVEnglishWordDBTool::queryWithSuperId("E101").size(), 6);
}

TEST_F(English, ATypeWithNoWordsStaysToBeDownloadedAndSaysItHasNone)
{
    ASSERT_TRUE(signIn("student"));
    openTypes(typesAnswer({category("E9", "空", "0")}));
    // A successful reply whose words list is empty.
    server().queueAnswer("appCenter/getSpokenEnglishWords", {{"state", "1"}, {"message", ""}, {"words", QJsonArray()}});
    download(0);
    // Not stored: the row keeps its download look and says why nothing opens.
    EXPECT_EQ(types->dataSource().at(0)->zipType, 0u);
    EXPECT_EQ(typeCell(0)->downType(), 0u);
    // The reply's message is empty, so this toast text comes from the screen itself.
    EXPECT_EQ(h.hudText(), QStringLiteral("该类型暂无单词"));
    EXPECT_FALSE(ZVEnglishWordDBTool::exitSuperId("E9"));
    h.advance(0.3);  // the toast has faded in
    h.screenshot("english_type_no_words");
    // Advancing a second lets the toast go before the second download.
    h.advance(1);
    // A later tap asks the server again; the words it now has are stored and open.
    const int asked = server().requestCount("appCenter/getSpokenEnglishWords");
    server().queueAnswer("appCenter/getSpokenEnglishWords", wordsWithMissingAudio(server().baseURL(), 0));
    download(0);
    // The count rising by one shows that the screen asked again rather than reusing the empty
    // answer.
    EXPECT_EQ(server().requestCount("appCenter/getSpokenEnglishWords"), asked + 1);
    EXPECT_EQ(types->dataSource().at(0)->zipType, 2u);
    // Now stored, the type opens its word list on this tap.
    tapRow(types->tableView(), {0, 0});
    EXPECT_NE(top<ZVEnglishWordListViewController>(), nullptr);
}

} // namespace ZVEnglishLearnViewControllerTest
