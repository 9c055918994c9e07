// A score-booster bank never asks a question twice, whatever its topic: it draws without
// repeats, asks word pairs both ways, and holds no more questions than its topic can make.
#include "model/DevQuestionBank.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace devquestionbank {

QJsonObject topic(const char* json) { return QJsonDocument::fromJson(json).object(); }

TEST(DevQuestionBank, NoQuestionIsAskedTwiceAndASmallTopicMakesASmallBank)
{
    const struct {
        const char* name;
        const char* topic;
        int asked;
        int made;  // the different questions the topic can make, when fewer than asked
    } cases[] = {
        {"two pairs", R"({"kind":"pairs","ask":"%1?","askBack":"%1!","pairs":[["a","b"],["c","d"]]})", 10, 4},
        {"eight pairs", R"({"kind":"pairs","ask":"“%1”的正确读音是？","askBack":"读音“%1”写作哪个词语？","pairs":[["私塾","sī shú"],["糊涂","hú tu"],["挨打","ái dǎ"],["戒尺","jiè chǐ"],["先生","xiān sheng"],["背诵","bèi sòng"],["诵读","sòng dú"],["圈点","quān diǎn"]]})", 20, 16},
        {"estimates only", R"({"kind":"units","units":[["米",1]],"choices":["米","分米"],"estimates":[["一张课桌高约 7","分米"],["教室的门高约 2","米"],["一支铅笔长约 18","厘米"]]})", 5, 3},
        {"units and estimates", R"({"kind":"units","units":[["米",1000],["分米",100],["厘米",10],["毫米",1]],"choices":["米","分米","厘米","毫米"],"estimates":[["一张课桌高约 7","分米"],["一块橡皮厚约 8","毫米"]]})", 30, 30},
        {"tiny sums", R"({"kind":"sum","op":"+","min":1,"max":2})", 10, 4},
        {"time", R"({"kind":"time"})", 40, 40},
        {"no topic", "{}", 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<dev::DevQuestion> questions = dev::DevQuestionBank::questions(QStringLiteral("bank-") + QLatin1String(c.name), topic(c.topic), c.asked);
        EXPECT_EQ(questions.size(), c.made);
        QSet<QString> texts;
        for (int n = 0; n < questions.size(); ++n) {
            const dev::DevQuestion& q = questions.at(n);
            EXPECT_EQ(q.id, QStringLiteral("q%1").arg(n + 1));
            EXPECT_TRUE(q.options.contains(q.answer)) << q.text.toStdString();
            EXPECT_FALSE(texts.contains(q.text)) << "asked twice: " << q.text.toStdString();
            texts.insert(q.text);
        }
    }
}

// Word pairs are each asked one way before any is asked again, and then the other way.
TEST(DevQuestionBank, EachPairIsAskedBothWays)
{
    const QJsonObject pairs = topic(R"({"kind":"pairs","ask":"ask %1","askBack":"back %1","pairs":[["a","1"],["b","2"],["c","3"],["d","4"]]})");
    const QList<dev::DevQuestion> questions = dev::DevQuestionBank::questions(QStringLiteral("b1"), pairs, 8);
    ASSERT_EQ(questions.size(), 8);
    QSet<QString> firstRound, secondRound;
    QSet<std::pair<QString, bool>> asked;  // the pair's word, and whether it was asked back
    for (int n = 0; n < 8; ++n) {
        const dev::DevQuestion& q = questions.at(n);
        const bool back = q.text.startsWith(u"back");
        const QString word = back ? q.answer : q.text.mid(4);
        (n < 4 ? firstRound : secondRound).insert(word);
        asked.insert({word, back});
    }
    EXPECT_EQ(firstRound, (QSet<QString>{"a", "b", "c", "d"}));
    EXPECT_EQ(secondRound, firstRound);
    EXPECT_EQ(asked.size(), 8) << "a pair asked the same way twice";
}

} // namespace devquestionbank
