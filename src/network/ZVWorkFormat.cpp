#include "ZVWorkFormat.h"

#include "NSStringZV.h"
#include "ZVCommonMethod.h"

#include <QDateTime>
#include <limits>

qint64 ZVWorkFormat::integerValue(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Accumulated as a negative number so that the smallest value fits; overflow saturates.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const int digit = text.at(i).unicode() - u'0';
        if (value < (lowest + digit) / 10) {
            value = lowest;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == lowest ? std::numeric_limits<qint64>::max() : -value;
}

QString ZVWorkFormat::dateText(const QString& milliseconds, const QString& format)
{
    // Whole milliseconds are exact, so the moment is the one the server meant to the millisecond.
    return ZVCommonMethod::dateWithSecondTime(integerValue(milliseconds)).toLocalTime().toString(format);
}

bool ZVWorkFormat::isBlank(const QString& text) { return NSStringZV::isEmpty(text, true); }
