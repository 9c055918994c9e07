/*
 * Checks that ZVPredicate compiles conditions against ZVEnglishWord's entity description into SQL
 * text with ? placeholders plus a separate list of bound values. The compile helper runs one
 * predicate and collects the success flag, SQL, binds and error into one struct, so each test can
 * assert on all four. The cases cover quoted and hostile values, conversion of values to each
 * attribute's type, the fixed forms for null, an empty list and an empty predicate, and the
 * refusal of unknown keys in conditions and in fetch request sort keys.
 */
#include "ZVEnglishWord.h"
#include "ZVFetchRequest.h"
#include "ZVPredicate.h"

#include <gtest/gtest.h>

namespace {

struct Compiled {
    bool ok = false;
    QString sql;
    QVariantList binds;
    QString error;
};

// ok is compile's return value. sql, binds and error are filled through out-pointers, so they are
// read only together with ok.
Compiled compile(const ZVPredicate& p)
{
    Compiled c;
    c.ok = p.compile(ZVEnglishWord::entityDescription(), &c.sql, &c.binds, &c.error);
    return c;
}

} // namespace

TEST(ZVPredicate, ValuesTravelAsBoundParametersNeverAsSqlText)
{
    const QStringList hostile{
        QStringLiteral("it's"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("x'); DROP TABLE \"ZVEnglishWord\"; --"),
        QStringLiteral("a\"b"),
    };
    for (const QString& value : hostile) {
        // Whatever quotes or semicolons the value holds, the SQL text stays the same, and the
        // value appears unchanged as the first bind. The AND of two conditions is wrapped in
        // parentheses.
        const Compiled c = compile(ZVPredicate::equal(QStringLiteral("ekCode"), value)
                                   && ZVPredicate::equal(QStringLiteral("userId"), QStringLiteral("u1")));
        ASSERT_TRUE(c.ok) << value.toStdString();
        EXPECT_EQ(c.sql, QStringLiteral("(\"ekCode\" = ? AND \"userId\" = ?)"));
        EXPECT_EQ(c.binds, (QVariantList{value, QStringLiteral("u1")}));
    }
}

TEST(ZVPredicate, ValuesAreConvertedToTheAttributeType)
{
    // Numbers compare as numbers in integer columns and texts as texts in text columns.
    const Compiled c = compile(ZVPredicate::equal(QStringLiteral("eOrder"), QStringLiteral("12"))
                               || ZVPredicate::compare(QStringLiteral("enId"), ZVPredicate::Greater, 7));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.sql, QStringLiteral("(\"eOrder\" = ? OR \"enId\" > ?)"));
    ASSERT_EQ(c.binds.size(), 2);
    // eOrder is an integer attribute, so the text "12" is bound as the number 12. enId is a text
    // attribute, so the number 7 is bound as the text "7".
    EXPECT_EQ(c.binds[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(c.binds[0].toLongLong(), 12);
    EXPECT_EQ(c.binds[1].typeId(), QMetaType::QString);
    EXPECT_EQ(c.binds[1].toString(), QStringLiteral("7"));
}

TEST(ZVPredicate, NullEmptyListAndNoneHaveFixedForms)
{
    struct Case {
        ZVPredicate predicate;
        QString sql;
        qsizetype binds;
    };
    // An empty predicate compiles to "1" (always true) and an empty IN list to "0" (never true).
    // Comparing with a null QVariant becomes IS NULL or IS NOT NULL with no bind. An empty
    // predicate joined by AND drops out, leaving the other condition without parentheses.
    const Case cases[] = {
        {ZVPredicate(), QStringLiteral("1"), 0},
        {ZVPredicate::equal(QStringLiteral("userId"), QVariant()), QStringLiteral("\"userId\" IS NULL"), 0},
        {ZVPredicate::compare(QStringLiteral("userId"), ZVPredicate::NotEqual, QVariant()),
         QStringLiteral("\"userId\" IS NOT NULL"), 0},
        {ZVPredicate::in(QStringLiteral("enId"), {}), QStringLiteral("0"), 0},
        {ZVPredicate::in(QStringLiteral("enId"), {QStringLiteral("a"), QStringLiteral("b'")}),
         QStringLiteral("\"enId\" IN (?,?)"), 2},
        {ZVPredicate() && ZVPredicate::equal(QStringLiteral("enId"), QStringLiteral("a")),
         QStringLiteral("\"enId\" = ?"), 1},
    };
    for (const Case& c : cases) {
        const Compiled out = compile(c.predicate);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.sql, c.sql);
        EXPECT_EQ(out.binds.size(), c.binds);
    }
}

TEST(ZVPredicate, UnknownKeysAreRefusedInConditionsAndSortKeys)
{
    // A key holding a quote and a comment marker names no attribute, so compile fails with an
    // error message and produces no quoted identifier.
    const Compiled c = compile(ZVPredicate::equal(QStringLiteral("enId\" OR 1=1 --"), QStringLiteral("x")));
    EXPECT_FALSE(c.ok);
    EXPECT_FALSE(c.error.isEmpty());

    QString sql;
    QVariantList binds;
    // A sort key that names no attribute makes the request's compile return InvalidRequest.
    const ZVFetchRequest byUnknown = ZVEnglishWord::makeRequest(ZVPredicate(), {QStringLiteral("-eOrder; DROP")}, 0, 0);
    EXPECT_EQ(byUnknown.compile(&sql, &binds).kind, ZVCoreDataError::InvalidRequest);
}
