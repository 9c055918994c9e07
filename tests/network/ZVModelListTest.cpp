// Lists of records: the mapper remembers the keys and texts of the last object read into a class,
// so these check that each record still gets exactly its own object's values, whatever the
// objects before it held.
#include "ZVModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <thread>

namespace {

class Card : public ZVModel {
    ZV_MODEL(Card, ZVModel)
    ZV_FIELD(QString, cardId);
    ZV_FIELD(QString, state);
    ZV_FIELD(QString, title);
    ZV_FIELD(qint64, count);
    ZV_FIELD(QList<std::shared_ptr<Card>>, replies);
};

class Deck : public ZVModel {
    ZV_MODEL(Deck, ZVModel)
    ZV_FIELD(QList<std::shared_ptr<Card>>, cards);
};

std::shared_ptr<Deck> deckFrom(const char* cardsJson)
{
    const QByteArray json = QByteArray(R"({"cards":)") + cardsJson + "}";
    return ZVModel::objectWithKeyValues<Deck>(QJsonDocument::fromJson(json).object());
}

struct Expected {
    const char* cardId;  // nullptr: left unset
    const char* state;
    const char* title;
};

void expectCards(const Deck& deck, std::initializer_list<Expected> expected)
{
    ASSERT_EQ(deck.cards.size(), qsizetype(expected.size()));
    qsizetype i = 0;
    for (const Expected& e : expected) {
        const Card& c = *deck.cards[i];
        const auto check = [i](const QString& got, const char* want, const char* name) {
            if (want)
                EXPECT_EQ(got, QString::fromUtf8(want)) << "card " << i << " " << name;
            else
                EXPECT_TRUE(got.isNull()) << "card " << i << " " << name << " = " << got.toStdString();
        };
        check(c.cardId, e.cardId, "cardId");
        check(c.state, e.state, "state");
        check(c.title, e.title, "title");
        ++i;
    }
}

} // namespace

TEST(MapperList, ObjectsWithOtherKeysThanTheOneBeforeGetOnlyTheirOwn)
{
    // Same keys, then one missing, one unknown in its place, a key of the same length as the
    // one it replaces, an empty object, and the first shape again.
    auto deck = deckFrom(R"([
        {"cardId":"1","state":"open","title":"第一"},
        {"cardId":"2","state":"open","title":"第二"},
        {"cardId":"3","title":"第三"},
        {"cardId":"4","stale":"x","title":"第四"},
        {"cardId":"5","State":"open","title":"第五"},
        {},
        {"state":"shut"},
        {"cardId":"8","state":"open","title":"第八"}])");
    expectCards(*deck, {{"1", "open", "第一"}, {"2", "open", "第二"}, {"3", nullptr, "第三"},
                        {"4", nullptr, "第四"}, {"5", nullptr, "第五"}, {nullptr, nullptr, nullptr},
                        {nullptr, "shut", nullptr}, {"8", "open", "第八"}});
}

TEST(MapperList, RepeatedTextsStayEachRecordsOwn)
{
    // Texts that repeat, change, come back, turn into numbers and back, over enough records
    // for a field to be read many times in a row.
    auto deck = deckFrom(R"([
        {"cardId":"1","state":"open","title":"a"},
        {"cardId":"2","state":"open","title":"b"},
        {"cardId":"3","state":"shut","title":"c"},
        {"cardId":"4","state":"open","title":"d"},
        {"cardId":"5","state":1,"title":"e"},
        {"cardId":"6","state":"1","title":"f"},
        {"cardId":"7","state":"1","title":"f"},
        {"cardId":"8","state":"","title":"f"},
        {"cardId":"9","state":"open","title":"f"}])");
    expectCards(*deck, {{"1", "open", "a"}, {"2", "open", "b"}, {"3", "shut", "c"}, {"4", "open", "d"},
                        {"5", "1", "e"}, {"6", "1", "f"}, {"7", "1", "f"}, {"8", "", "f"}, {"9", "open", "f"}});

    // A record's text changed by its owner leaves the others as they were read.
    deck->cards[0]->state.append(QStringLiteral("ed"));
    deck->cards[6]->title[0] = u'g';
    EXPECT_EQ(deck->cards[0]->state, QStringLiteral("opened"));
    EXPECT_EQ(deck->cards[1]->state, QStringLiteral("open"));
    EXPECT_EQ(deck->cards[6]->title, QStringLiteral("g"));
    EXPECT_EQ(deck->cards[5]->title, QStringLiteral("f"));
    EXPECT_EQ(deck->cards[7]->title, QStringLiteral("f"));
}

TEST(MapperList, ARecordHoldingRecordsOfItsOwnClassGetsEachLevelRight)
{
    auto deck = deckFrom(R"([
        {"cardId":"1","state":"open","replies":[
            {"cardId":"1.1","state":"shut","count":2,"replies":[{"cardId":"1.1.1","title":"深"}]},
            {"title":"无号","cardId":"1.2","count":"3","extra":[1,2]}],"title":"根"},
        {"cardId":"2","state":"open","title":"二"}])");
    expectCards(*deck, {{"1", "open", "根"}, {"2", "open", "二"}});
    const Card& first = *deck->cards[0];
    ASSERT_EQ(first.replies.size(), 2);
    EXPECT_EQ(first.replies[0]->cardId, QStringLiteral("1.1"));
    EXPECT_EQ(first.replies[0]->state, QStringLiteral("shut"));
    EXPECT_EQ(first.replies[0]->count, 2);
    ASSERT_EQ(first.replies[0]->replies.size(), 1);
    EXPECT_EQ(first.replies[0]->replies[0]->title, QStringLiteral("深"));
    EXPECT_TRUE(first.replies[0]->replies[0]->state.isNull());
    EXPECT_EQ(first.replies[1]->cardId, QStringLiteral("1.2"));
    EXPECT_EQ(first.replies[1]->title, QStringLiteral("无号"));
    EXPECT_EQ(first.replies[1]->count, 3);
    EXPECT_TRUE(first.replies[1]->state.isNull());
    EXPECT_TRUE(deck->cards[1]->replies.isEmpty());
}

TEST(MapperList, ListsReadOnTwoThreadsAtOnceKeepTheirOwnValues)
{
    const auto cards = [](const char* state) {
        QJsonArray array;
        for (int i = 0; i < 200; ++i)
            array.append(QJsonObject{{"cardId", QString::number(i)}, {"state", state}, {"title", QStringLiteral("题%1").arg(i % 3)}});
        return QJsonObject{{"cards", array}};
    };
    const QJsonObject open = cards("open");
    const QJsonObject shut = cards("shut");
    std::shared_ptr<Deck> a, b;
    std::thread other([&] {
        for (int round = 0; round < 20; ++round)
            b = ZVModel::objectWithKeyValues<Deck>(shut);
    });
    for (int round = 0; round < 20; ++round)
        a = ZVModel::objectWithKeyValues<Deck>(open);
    other.join();
    for (const auto& [deck, state] : {std::pair{a, "open"}, std::pair{b, "shut"}}) {
        ASSERT_EQ(deck->cards.size(), 200);
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(deck->cards[i]->cardId, QString::number(i));
            EXPECT_EQ(deck->cards[i]->state, QLatin1StringView(state));
            EXPECT_EQ(deck->cards[i]->title, QStringLiteral("题%1").arg(i % 3));
        }
    }
}

TEST(MapperList, TextsReadTheSameFromEveryFormAndOutliveTheirList)
{
    // Texts of every width, some past what a record's texts usually hold, enough of them to
    // fill several of the mapper's shared blocks; ids given as numbers.
    QStringList titles;
    for (int i = 0; i < 120; ++i) {
        QString t = QStringLiteral("第%1题 Übung 😀 ").arg(i).repeated(1 + i % 4);
        if (i % 17 == 0)
            t = t.repeated(12);
        titles.append(t);
    }
    QJsonArray array;
    for (int i = 0; i < titles.size(); ++i)
        array.append(QJsonObject{{"cardId", i % 2 ? QJsonValue(-1760000000000LL - i) : QJsonValue(QString::number(i))},
                                 {"state", i % 3 ? "open" : "已关闭"}, {"title", titles[i]}});
    const QJsonObject built{{"cards", array}};
    // A parsed document and one built in code keep their texts in different forms.
    const QJsonObject parsed = QJsonDocument::fromJson(QJsonDocument(built).toJson()).object();

    for (const QJsonObject& source : {built, parsed}) {
        QStringList kept;
        std::thread reader([&] {
            // On a thread of its own, so that nothing of the mapper's outlives the reading.
            const auto deck = ZVModel::objectWithKeyValues<Deck>(source);
            ASSERT_EQ(deck->cards.size(), titles.size());
            for (int i = 0; i < titles.size(); ++i) {
                const Card& c = *deck->cards[i];
                EXPECT_EQ(c.title, titles[i]) << i;
                EXPECT_EQ(c.cardId, i % 2 ? QString::number(-1760000000000LL - i) : QString::number(i)) << i;
                EXPECT_EQ(c.state, i % 3 ? QStringLiteral("open") : QStringLiteral("已关闭")) << i;
                EXPECT_EQ(c.title.utf16()[c.title.size()], 0) << i;
            }
            kept = {deck->cards[3]->title, deck->cards[4]->title, deck->cards[5]->cardId};
        });
        reader.join();
        // The list is gone; what was kept still reads, and changing one text leaves the others.
        kept[0].append(QStringLiteral("——补充"));
        kept[1].replace(0, 1, u'X');
        EXPECT_EQ(kept[0], titles[3] + QStringLiteral("——补充"));
        EXPECT_EQ(kept[1], u'X' + titles[4].mid(1));
        EXPECT_EQ(kept[2], QString::number(-1760000000005LL));
        // Alone in what it was read into, a text may grow where it lies.
        kept = {kept[2]};
        for (int i = 0; i < 50; ++i)
            kept[0].append(QStringLiteral("续"));
        EXPECT_EQ(kept[0], QString::number(-1760000000005LL) + QString(50, u'续'));
    }
}
