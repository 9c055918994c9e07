/*
 * Reads the signed-in user from ZVCommonVariable to pick a role number and request keys. Converts
 * between JSON text and objects, between dates and milliseconds since 1970, and between text,
 * fonts and sizes. A process-wide offset set by setClockOffset shifts every later nowSeconds
 * result. The rest build solid images and style a view's border.
 */
#include "ZVCommonMethod.h"

#include "View.h"
#include "ZVCommonVariable.h"
#include "ZVUserModel.h"

#include <QFontMetricsF>
#include <QJsonDocument>
#include <QPainter>
#include <atomic>
#include <chrono>
#include <cmath>

int ZVCommonMethod::currentRole()
{
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    if (!user)
        return 1;
    if (user->dutyId == u"TEACHER")
        return 1;
    if (user->dutyId == u"STUDENT")
        return 2;
    if (user->dutyId == u"PARENT")
        return 3;
    return 1;
}

QString ZVCommonMethod::chagllengeImageNameWithIndex(int index)
{
    static const char* const names[] = {"default", "pass", "three", "two", "one", "key", "elite"};
    // Index 5 picks names[1], giving "zarvo_pass_university_small"; 105 gives the same name with
    // "big".
    const int small = index >= 4 && index <= 10 ? index - 4 : -1;
    const int big = index >= 104 && index <= 110 ? index - 104 : -1;
    if (small >= 0)
        return QStringLiteral("zarvo_%1_university_small").arg(QLatin1String(names[small]));
    if (big >= 0)
        return QStringLiteral("zarvo_%1_university_big").arg(QLatin1String(names[big]));
    return {};
}

QJsonObject ZVCommonMethod::getParamDictionary()
{
    QJsonObject dict;
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    // A non-null but empty userId is still sent, while the token must be non-empty. Reading the
    // token may load it from the keychain.
    if (const auto user = state.user(); user && !user->userId.isNull())
        dict.insert(QStringLiteral("userId"), user->userId);
    if (const QString token = state.token(); !token.isEmpty())
        dict.insert(QStringLiteral("token"), token);
    return dict;
}

QSizeF ZVCommonMethod::sizeWithText(const QString& text, const QFont& font, const QSizeF& maxSize)
{
    const QFontMetricsF metrics(font);
    // The layout rectangle is capped at 1e7 on each side, so a huge or unbounded maxSize still
    // lays out; the result is then clamped back to maxSize.
    const QRectF bound(0, 0, std::min(maxSize.width(), 1e7), std::min(maxSize.height(), 1e7));
    const QRectF r = metrics.boundingRect(bound, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return QSizeF(std::min(r.width(), maxSize.width()), std::min(r.height(), maxSize.height()));
}

QImage ZVCommonMethod::getPurityImageWithColor(const QColor& color)
{
    return getPurityImageWithColor(color, QSizeF(1, 1));
}

QImage ZVCommonMethod::getPurityImageWithColor(const QColor& color, const QSizeF& size)
{
    // Each side is rounded up and kept at least one pixel: a 2.3 by 0 size gives a 3 by 1 image.
    QImage image(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))), QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QJsonValue ZVCommonMethod::dictionaryWithString(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    // A document that parsed without error and is not an object is an array.
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

QString ZVCommonMethod::stringWithDictionary(const QJsonObject& dict)
{
    return QString::fromUtf8(dataWithDictionary(dict));
}

QByteArray ZVCommonMethod::dataWithDictionary(const QJsonObject& dict)
{
    return QJsonDocument(dict).toJson(QJsonDocument::Indented);
}

qint64 ZVCommonMethod::secondTimeWithDate(double secondsSince1970)
{
    // 1.2345 seconds gives 1234 ms, and -0.0015 gives -1, not -2.
    return qint64(std::trunc(secondsSince1970 * 1000.0));
}

qint64 ZVCommonMethod::secondTimeWithDate(const QDateTime& date) { return date.toMSecsSinceEpoch(); }

QDateTime ZVCommonMethod::dateWithSecondTime(qint64 milliseconds) { return QDateTime::fromMSecsSinceEpoch(milliseconds); }

QString ZVCommonMethod::stringWithDate(const QDateTime& date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

namespace {
// Atomic, so it can be set and read from different threads without a data race.
std::atomic<qint64> clockOffsetMs{0};
}

double ZVCommonMethod::nowSeconds()
{
    using namespace std::chrono;
    // An offset of 1500 ms adds 1.5 seconds to the system clock's reading.
    return duration<double>(system_clock::now().time_since_epoch()).count() + double(clockOffsetMs.load()) / 1000.0;
}

void ZVCommonMethod::setClockOffset(qint64 milliseconds) { clockOffsetMs.store(milliseconds); }

void ZVCommonMethod::addLayer(ui::View* view, double borderWidth, const QColor& borderColor, double radius)
{
    // A null view is ignored.
    if (!view)
        return;
    view->setBorderWidth(borderWidth);
    view->setBorderColor(borderColor);
    view->setCornerRadius(radius);
    view->setClipsToBounds(true);
}
