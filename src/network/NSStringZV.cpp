/*
 * Implements the text helpers; measuring is left to ZVCommonMethod, with one side of the box made
 * effectively unbounded.
 */
#include "NSStringZV.h"
#include "ZVCommonMethod.h"

#include <QUrl>
#include <limits>

bool NSStringZV::isEmpty(const QString& text, bool cleanWhiteSpace)
{
    if (text.isEmpty())
        return true;
    if (!cleanWhiteSpace)
        return false;
    // Only space and tab count as blank here: a newline or a non-breaking space makes the text
    // non-empty.
    for (QChar c : text)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

bool NSStringZV::isEmpty(const QJsonValue& value, bool cleanWhiteSpace)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (value.isString())
        return isEmpty(value.toString(), cleanWhiteSpace);
    // Numbers, booleans, arrays and objects are never empty, even 0, false, [] or {}.
    return false;
}

bool NSStringZV::hasSubString(const QString& text, const QString& sub) { return text.contains(sub); }

QString NSStringZV::URLEncodedString(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QSizeF NSStringZV::sizeWIthFontHeight(const QString& text, const QFont& font, double height)
{
    // The maximum of float, not of double, stands for the unlimited side.
    return ZVCommonMethod::sizeWithText(text, font, QSizeF(std::numeric_limits<float>::max(), height));
}

QSizeF NSStringZV::sizeWIthFontWidth(const QString& text, const QFont& font, double width)
{
    return ZVCommonMethod::sizeWithText(text, font, QSizeF(width, std::numeric_limits<float>::max()));
}
