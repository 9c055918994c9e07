#pragma once
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QSizeF>
#include <QString>

namespace ui {
class View;
}

// Shared helpers: role number, request keys of the signed-in user, times in milliseconds,
// JSON text, text sizes and solid-colour images.
class ZVCommonMethod {
public:
    // 1 teacher, 2 student, 3 parent; every other duty, and no user, count as 1.
    static int currentRole();
    // Image name of a challenge badge, or a null text for an index the table lacks.
    static QString chagllengeImageNameWithIndex(int index);
    // {userId, token} of the signed-in user; a missing value leaves its key out.
    static QJsonObject getParamDictionary();

    // Bounding size of the text in the font within maxSize, multi-line, from the line origin.
    static QSizeF sizeWithText(const QString& text, const QFont& font, const QSizeF& maxSize);
    // Border width, border colour and corner radius on the view's layer, clipping to its bounds.
    static void addLayer(ui::View* view, double borderWidth, const QColor& borderColor, double radius);
    static QImage getPurityImageWithColor(const QColor& color);
    static QImage getPurityImageWithColor(const QColor& color, const QSizeF& size);

    // The JSON of the text (object or array), or an undefined value when it does not parse.
    static QJsonValue dictionaryWithString(const QString& json);
    // Pretty-printed JSON text, and the same as UTF-8 bytes.
    static QString stringWithDictionary(const QJsonObject& dict);
    static QByteArray dataWithDictionary(const QJsonObject& dict);

    // Milliseconds since 1970 (truncated toward zero). The date may be given in seconds
    // since 1970 with a fraction finer than a millisecond.
    static qint64 secondTimeWithDate(double secondsSince1970);
    static qint64 secondTimeWithDate(const QDateTime& date);
    static QDateTime dateWithSecondTime(qint64 milliseconds);
    // "yyyy-MM-dd HH:mm" in the device's time zone.
    static QString stringWithDate(const QDateTime& date);
    // The current time in seconds since 1970, with its fraction: the phone's clock.
    static double nowSeconds();
    // Moves the phone's clock by that many milliseconds (tests: time passing between a lost
    // answer and the user's next try); 0 for none.
    static void setClockOffset(qint64 milliseconds);
};
