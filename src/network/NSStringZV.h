#pragma once
#include <QFont>
#include <QJsonValue>
#include <QSizeF>
#include <QString>
#include <QVariant>

// Text helpers shared by every screen. The receiver of each helper is its first argument.
class NSStringZV {
public:
    // True for a missing value, the null value and empty text; with cleanWhiteSpace also for
    // text of spaces and tabs only.
    static bool isEmpty(const QString& text, bool cleanWhiteSpace);
    static bool isEmpty(const QJsonValue& value, bool cleanWhiteSpace);
    static bool hasSubString(const QString& text, const QString& sub);
    // Percent-escaped UTF-8: everything but letters, digits and "-._~" becomes %XX (upper case).
    static QString URLEncodedString(const QString& text);
    // Size of the text in the font within an unlimited width and the given height.
    static QSizeF sizeWIthFontHeight(const QString& text, const QFont& font, double height);
    // Size of the text in the font within the width and an unlimited height.
    static QSizeF sizeWIthFontWidth(const QString& text, const QFont& font, double width);
};
