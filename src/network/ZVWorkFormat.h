#pragma once
#include <QString>

// Reading the codes, counts and times that homework records carry as decimal text.
class ZVWorkFormat {
public:
    // The value of the text's leading decimal digits (after white space and an optional sign);
    // 0 for a missing or non-numeric text.
    static qint64 integerValue(const QString& text);
    // The moment `milliseconds` (decimal text, missing counts as 0) after 1970 in the device's
    // time zone, in the given date format.
    static QString dateText(const QString& milliseconds, const QString& format);
    // True for a missing or empty text and for one of white space only.
    static bool isBlank(const QString& text);
    // A stored value, the empty text included, wins; an absent one takes over the fallback for good.
    static QString merged(QString& own, const QString& fallback)
    {
        if (own.isNull())
            own = fallback;
        return own;
    }
};
