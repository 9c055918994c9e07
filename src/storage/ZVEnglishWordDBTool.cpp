/*
 * Converts between ZVEnglishLearnWord records and stored ZVEnglishWord rows. Each category
 * operation narrows to the signed-in user's id through categoryOfUser, while deleteAllData passes
 * an empty predicate instead. Scores and orders arrive as texts or numbers and are stored as ints
 * clamped to the int range, and they go back out as texts.
 */
#include "ZVEnglishWordDBTool.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonVariable.h"
#include "ZVEnglishWord.h"

#include <cmath>
#include <limits>

namespace {

// Without a user, or with a null id, the empty text is used, so stored rows and later predicates
// compare against the same value.
QString currentUserId()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    return user && !user->userId.isNull() ? user->userId : QStringLiteral("");
}

ZVPredicate categoryOfUser(const QString& superId)
{
    return ZVPredicate::equal(QStringLiteral("superID"), superId)
        && ZVPredicate::equal(QStringLiteral("userId"), currentUserId());
}

// Saturates instead of overflowing: NaN gives 0, 3e10 gives 2147483647, and an in-range value is
// cut toward zero by the cast.
int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// The integer at the start of a text, as the server's decimal texts are read: leading spaces,
// an optional sign, then digits up to the first other character; 0 when there are none.
int intValue(const QString& text)
{
    // Example: " -42abc" skips the space, notes the minus, reads 4 and 2, stops at "a" and gives
    // -42; "abc" gives 0. Digits pile up in a double, so a very long number saturates in
    // clampToInt rather than wrapping.
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    double n = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        n = n * 10 + (text.at(i).unicode() - '0');
    return clampToInt(negative ? -n : n);
}

int intValue(const QVariant& value)
{
    // Texts go through the parser above, doubles and floats are cut toward zero, and any other
    // type is read as a 64-bit integer; an invalid variant gives 0.
    switch (value.typeId()) {
    case QMetaType::QString:
        return intValue(value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return clampToInt(std::trunc(value.toDouble()));
    default:
        return clampToInt(double(value.toLongLong()));
    }
}

} // namespace

// Null records are skipped; every word is created first and all are saved together, so the result
// is true only when that one save succeeds.
bool ZVEnglishWordDBTool::addWithArray(const QList<std::shared_ptr<ZVEnglishLearnWord>>& array, const QString& superId)
{
    const QString userId = currentUserId();
    for (const auto& record : array) {
        if (!record)
            continue;
        auto word = ZVEnglishWord::createNew();
        word->setSuperID(superId);
        word->setEkCode(record->ekCode);
        word->setEnId(record->enId);
        word->setEnWord(record->enWord);
        word->setChWord(record->chWord);
        word->setEOrder(intValue(record->eOrder));
        word->setFileUrl(record->fileUrl);
        word->setScore(intValue(record->score));
        word->setUserId(userId);
    }
    return !ZVEnglishWord::save();
}

bool ZVEnglishWordDBTool::exitSuperId(const QString& superId)
{
    return !ZVEnglishWord::fetch(categoryOfUser(superId)).isEmpty();
}

QList<std::shared_ptr<ZVEnglishLearnWord>> ZVEnglishWordDBTool::queryWithSuperId(const QString& superId)
{
    QList<std::shared_ptr<ZVEnglishLearnWord>> records;
    const auto words = ZVEnglishWord::fetch(categoryOfUser(superId), {QStringLiteral("eOrder")}, 0, 0);
    records.reserve(words.size());
    for (const auto& word : words) {
        auto record = std::make_shared<ZVEnglishLearnWord>();
        record->ekCode = word->ekCode();
        record->enId = word->enId();
        record->enWord = word->enWord();
        record->chWord = word->chWord();
        record->fileUrl = word->fileUrl();
        record->eOrder = QString::number(word->eOrder());
        record->score = ZVStringFromInteger(word->score());
        records.append(std::move(record));
    }
    return records;
}

// Reports true whether or not a matching word was found and whatever the save gives back.
bool ZVEnglishWordDBTool::updateScore(const QVariant& score, const QString& withID, const QString& superId)
{
    const auto word = ZVEnglishWord::fetchOne(categoryOfUser(superId) && ZVPredicate::equal(QStringLiteral("enId"), withID));
    if (word) {
        word->setScore(intValue(score));
        ZVEnglishWord::save();
    }
    return true;
}

bool ZVEnglishWordDBTool::deleteWithSuperId(const QString& superId)
{
    ZVEnglishWord::deleteObjectWith(categoryOfUser(superId));
    return true;
}

bool ZVEnglishWordDBTool::deleteAllData()
{
    ZVEnglishWord::deleteObjectWith(ZVPredicate());
    return true;
}
