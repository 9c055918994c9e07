/*
 * Tests the mapper that turns JSON into record classes. ZVModel::objectWithKeyValues builds a
 * record of the requested class from a JSON value, filling each field declared with ZV_FIELD from
 * the key of exactly the same spelling, and keyValues writes a record back to JSON. The local
 * classes Lesson, Unit, UnitResult and Narrow declare their fields through ZV_MODEL and ZV_FIELD,
 * so they cover nested records, lists, numbers, flags and text lists. Two parameterized suites
 * feed one value at a time into a text field and into integer fields, which fixes how each JSON
 * shape converts or is dropped. The last tests check the order of a class's field table and that a
 * zv::Meta destroys the field descriptors it owns.
 */
#include "ZVBaseHTTPResult.h"
#include "ZVModel.h"
#include "ZVPushNotication.h"
#include "ZVUserModel.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Serves both as the element type of Unit's lesson list and as Unit's single nested record.
class Lesson : public ZVModel {
    ZV_MODEL(Lesson, ZVModel)
    ZV_FIELD(QString, lessonId);
    ZV_FIELD(QString, lessonName);
};

// Has one field of each kind the mapper handles here: text, list of records, single record, 64-bit
// integer, double, bool and text list.
class Unit : public ZVModel {
    ZV_MODEL(Unit, ZVModel)
    ZV_FIELD(QString, unitName);
    ZV_FIELD(QList<std::shared_ptr<Lesson>>, lessons);
    ZV_FIELD(std::shared_ptr<Lesson>, first);
    ZV_FIELD(qint64, count);
    ZV_FIELD(double, score);
    ZV_FIELD(bool, isEnglish);
    ZV_FIELD(QStringList, words);
public:
    // Declared without ZV_FIELD, so it is not in the class's field table; the mapping tests expect
    // it to stay false.
    bool select = false;
};

// Derives from ZVBaseHTTPResult, so the inherited state and message fields are filled alongside
// units.
class UnitResult : public ZVBaseHTTPResult {
    ZV_MODEL(UnitResult, ZVBaseHTTPResult)
    ZV_FIELD(QList<std::shared_ptr<Unit>>, units);
};

// If the JSON text does not parse, QJsonDocument gives a null document, and object() on it gives
// an empty object.
QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

TEST(Mapper, NestedObjectsAndArraysBecomeTheirRecordClasses)
{
    auto r = ZVModel::objectWithKeyValues<UnitResult>(parse(R"({"state":"1","message":"ok","units":[
        {"unitName":"第一单元","first":{"lessonId":"7"},"lessons":[{"lessonId":"1","lessonName":"春"},{"lessonId":2}]},
        {"unitName":"第二单元","lessons":[]}]})"));
    ASSERT_EQ(r->units.size(), 2);
    EXPECT_EQ(r->units[0]->unitName, QStringLiteral("第一单元"));
    ASSERT_EQ(r->units[0]->lessons.size(), 2);
    EXPECT_EQ(r->units[0]->lessons[0]->lessonName, QStringLiteral("春"));
    // The JSON number 2 read into a text field becomes "2".
    EXPECT_EQ(r->units[0]->lessons[1]->lessonId, QStringLiteral("2"));
    // The second lesson has no lessonName key, so that field stays a null QString rather than an
    // empty one.
    EXPECT_TRUE(r->units[0]->lessons[1]->lessonName.isNull());
    ASSERT_TRUE(r->units[0]->first);
    EXPECT_EQ(r->units[0]->first->lessonId, QStringLiteral("7"));
    EXPECT_TRUE(r->units[1]->lessons.isEmpty());
    // The second unit has no "first" key, so its shared_ptr stays null.
    EXPECT_FALSE(r->units[1]->first);
}

struct TextCase {
    const char* json;
    const char* expected;  // nullptr: the field stays unset
};

// Lets gtest name a failing case by its JSON text instead of by the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.json; }

class MapperText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MapperText, ValueReadIntoATextField)
{
    const TextCase c = GetParam();
    // Reads into ZVBaseHTTPResult so that only its state field is checked.
    auto r = ZVModel::objectWithKeyValues<ZVBaseHTTPResult>(parse(c.json));
    if (c.expected)
        EXPECT_EQ(r->state, QString::fromUtf8(c.expected)) << c.json;
    else
        EXPECT_TRUE(r->state.isNull()) << c.json;
}

// Numbers come out as their plain decimal text, so 1760000000123 has no exponent; true becomes
// "1". Arrays, objects, null and a missing key leave the field null, and the key "State" shows
// that keys match only by exact case.
INSTANTIATE_TEST_SUITE_P(Cases, MapperText,
                         ::testing::Values(TextCase{R"({"state":"1"})", "1"}, TextCase{R"({"state":1})", "1"},
                                           TextCase{R"({"state":0})", "0"}, TextCase{R"({"state":1.5})", "1.5"},
                                           TextCase{R"({"state":-3})", "-3"}, TextCase{R"({"state":1760000000123})", "1760000000123"},
                                           TextCase{R"({"state":""})", ""}, TextCase{R"({"state":true})", "1"},
                                           TextCase{R"({"state":[1]})", nullptr}, TextCase{R"({"state":{"a":1}})", nullptr},
                                           TextCase{R"({"state":null})", nullptr}, TextCase{R"({})", nullptr},
                                           TextCase{R"({"State":"1"})", nullptr}));

// Numbers a server or a push may send beyond what an integer field holds saturate at its
// limits instead of converting out of range (which is undefined).
struct IntegerCase {
    // The JSON text of the value, spliced unchanged into both keys.
    const char* value;
    qint64 count;
    int small;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.value; }

// Holds one 64-bit and one 32-bit integer, so the same value shows saturation at two different
// limits.
class Narrow : public ZVModel {
    ZV_MODEL(Narrow, ZVModel)
    ZV_FIELD(qint64, count);
    ZV_FIELD(int, small);
};

class MapperInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(MapperInteger, ValueReadIntoIntegerFields)
{
    const IntegerCase c = GetParam();
    // For "42.9" this builds {"count":42.9,"small":42.9}; both fields are expected to get 42, the
    // fraction dropped.
    const QByteArray json = QByteArray("{\"count\":") + c.value + ",\"small\":" + c.value + "}";
    auto r = ZVModel::objectWithKeyValues<Narrow>(QJsonDocument::fromJson(json).object());
    EXPECT_EQ(r->count, c.count) << json.constData();
    EXPECT_EQ(r->small, c.small) << json.constData();
}

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// One past qint64's maximum, 2^64 and ±1e300 saturate. Quoted values are read as numbers from
// text: " 12 " with spaces gives 12, "abc" gives 0. 4294967296 fits count but clamps small to
// kIntMax, and true gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, MapperInteger,
                         ::testing::Values(IntegerCase{"42", 42, 42}, IntegerCase{"42.9", 42, 42}, IntegerCase{"-7", -7, -7},
                                           IntegerCase{"9223372036854775807", kMax, kIntMax},
                                           IntegerCase{"9223372036854775808", kMax, kIntMax},
                                           IntegerCase{"18446744073709551616", kMax, kIntMax},
                                           IntegerCase{"-9223372036854775809", kMin, kIntMin},
                                           IntegerCase{"1e300", kMax, kIntMax}, IntegerCase{"-1e300", kMin, kIntMin},
                                           IntegerCase{"\"1e300\"", kMax, kIntMax}, IntegerCase{"\"-1e300\"", kMin, kIntMin},
                                           IntegerCase{"\"9223372036854775808\"", kMax, kIntMax},
                                           IntegerCase{"\" 12 \"", 12, 12}, IntegerCase{"\"abc\"", 0, 0},
                                           IntegerCase{"4294967296", 4294967296LL, kIntMax}, IntegerCase{"true", 1, 1}));

TEST(Mapper, APushWithTheLargestBadgeKeepsIt)
{
    // modelFromDictionary maps the nested "aps" object into its own record.
    const auto push = ZVPushNotication::modelFromDictionary(parse(R"({"aps":{"badge":9223372036854775807,"alert":"新作业"}})"));
    ASSERT_NE(push->aps, nullptr);
    // The badge must come back as exactly the qint64 maximum, not a clamped or wrapped neighbour.
    EXPECT_EQ(push->aps->badge, kMax);
    EXPECT_EQ(push->aps->alert, QStringLiteral("新作业"));
}

TEST(Mapper, AbsentKeysLeaveFieldsUnsetAndWrongShapesAreIgnored)
{
    auto r = ZVModel::objectWithKeyValues<ZVBaseHTTPResult>(parse(R"({"state":"1"})"));
    EXPECT_EQ(r->state, QStringLiteral("1"));
    EXPECT_TRUE(r->message.isNull());

    // The string given for the list and the array given for the record are ignored. "12", "3.5"
    // and "1" are read as the integer, the double and true. In words, the number 2 becomes "2" and
    // the object is dropped.
    auto u = ZVModel::objectWithKeyValues<Unit>(parse(R"({"lessons":"none","first":[1,2],"count":"12","score":"3.5",
        "isEnglish":"1","words":["a",2,{"x":1}]})"));
    EXPECT_TRUE(u->lessons.isEmpty());
    EXPECT_FALSE(u->first);
    EXPECT_EQ(u->count, 12);
    EXPECT_DOUBLE_EQ(u->score, 3.5);
    EXPECT_TRUE(u->isEnglish);
    EXPECT_EQ(u->words, (QStringList{QStringLiteral("a"), QStringLiteral("2")}));
    EXPECT_FALSE(u->select);
}

TEST(Mapper, NonObjectAnswerGivesAnEmptyResult)
{
    // A top-level array is not an object, yet a record still comes back, only with nothing filled.
    auto r = ZVModel::objectWithKeyValues<ZVBaseHTTPResult>(QJsonValue(QJsonArray{1, 2}));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->state.isNull());
}

TEST(Mapper, InheritedFieldsMapAndRoundTripToJSON)
{
    // status arrives as the number 1 but is declared as text in ZVUserModel, as the expectation of
    // "1" shows.
    const QJsonObject json = parse(R"({"userId":"10001","userName":"王老师","dutyId":"TEACHER","mobile":"138","status":1})");
    auto user = ZVModel::objectWithKeyValues<ZVUserModel>(json);
    EXPECT_EQ(user->userId, QStringLiteral("10001"));
    EXPECT_EQ(user->mobile, QStringLiteral("138"));
    EXPECT_EQ(user->status, QStringLiteral("1"));
    // Fields that were never set are left out of keyValues, as the email check below shows.
    const QJsonObject back = user->keyValues();
    EXPECT_EQ(back.value(QStringLiteral("userName")).toString(), QStringLiteral("王老师"));
    EXPECT_EQ(back.value(QStringLiteral("status")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(back.contains(QStringLiteral("email")));  // never set, left out

    auto unit = ZVModel::objectWithKeyValues<Unit>(parse(R"({"unitName":"u","lessons":[{"lessonId":"1"}],"first":{"lessonId":"2"},"count":3})"));
    const QJsonObject unitBack = unit->keyValues();
    EXPECT_EQ(unitBack.value(QStringLiteral("lessons")).toArray().at(0).toObject().value(QStringLiteral("lessonId")).toString(), QStringLiteral("1"));
    EXPECT_EQ(unitBack.value(QStringLiteral("first")).toObject().value(QStringLiteral("lessonId")).toString(), QStringLiteral("2"));
    EXPECT_EQ(unitBack.value(QStringLiteral("count")).toInteger(), 3);
    auto again = ZVModel::objectWithKeyValues<Unit>(unitBack);
    // Mapping the written-back JSON again and writing it out gives the same object, so one round
    // trip loses nothing.
    EXPECT_EQ(again->keyValues(), unitBack);
}

TEST(Mapper, FieldTablesFollowDeclarationOrderWithBaseFieldsFirst)
{
    // zvMeta() returns the class's field table, where the base class's fields come before the
    // class's own.
    const auto& fields = ZVUserModel::zvMeta().fields();
    ASSERT_EQ(fields.size(), 17u);
    EXPECT_EQ(fields.front()->key(), QStringLiteral("userId"));
    EXPECT_EQ(fields.back()->key(), QStringLiteral("emailStatus"));
}

// A class's field descriptors belong to its Meta and go with it, so that a leak-checking run
// finds nothing left at exit.
TEST(Mapper, AMetaFreesItsFieldDescriptors)
{
    // Counts its own destructions through the shared counter, so the test can see when the Meta
    // frees its descriptors.
    struct Probe final : zv::FieldBase {
        Probe(const char* name, int* freed) : FieldBase(name), freed(freed) {}
        ~Probe() override { ++*freed; }
        void read(ZVModel&, QJsonValueConstRef) const override {}
        QJsonValue write(const ZVModel&) const override { return {}; }
        int* freed;
    };
    int freed = 0;
    {
        // Chained to ZVModel's Meta as its parent. It is destroyed at the closing brace, before
        // the count is checked.
        zv::Meta meta("Probed", &ZVModel::zvMeta());
        meta.add(std::make_unique<Probe>("first", &freed));
        meta.add(std::make_unique<Probe>("second", &freed));
        EXPECT_EQ(meta.fields().size(), 2u);
    }
    // One destruction for each of the two added descriptors.
    EXPECT_EQ(freed, 2);
}
