#include "DevEnvelopeFields.h"
#include "model/DevDatabase.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace dev {

namespace {

QString badParameter(const QString& what) { return QStringLiteral("参数错误：") + what; }

// The keys whose value is a list or an object of its own: files, receivers, classes, answers.
// Every other key holds a text or a number.
bool holdsStructure(const QString& key)
{
    static const QSet<QString> keys{QStringLiteral("resources"), QStringLiteral("receivers"), QStringLiteral("files"),
                                    QStringLiteral("classes"),   QStringLiteral("audioContent"), QStringLiteral("answerInfo")};
    return keys.contains(key);
}

bool namesAnId(const QString& key) { return key.endsWith(QLatin1String("id"), Qt::CaseInsensitive); }

std::optional<QString> idFault(const QString& key, const QJsonValue& value)
{
    if (value.isArray() || value.isObject())
        return badParameter(key + QStringLiteral("应为文字或数字"));
    if (value.isDouble() && !jsonInteger(value))
        return badParameter(key + QStringLiteral("应为整数"));
    return std::nullopt;
}

// The ids inside a list or an object that a key holds (a receiver's userId, a class's classId).
std::optional<QString> nestedIdFault(const QJsonValue& value)
{
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            if (const auto fault = nestedIdFault(v))
                return fault;
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (namesAnId(it.key()))
                if (const auto fault = idFault(it.key(), it.value()))
                    return fault;
            if (const auto fault = nestedIdFault(it.value()))
                return fault;
        }
    }
    return std::nullopt;
}

} // namespace

PolicyKeys policyKeys(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error == QJsonParseError::IllegalNumber) {
        // Say whose number it is: the key just before where reading stopped.
        static const QRegularExpression keyBefore(QStringLiteral(R"re("([^"\\]{1,64})"\s*:\s*[-+0-9.eE]*$)re"));
        const QRegularExpressionMatch m = keyBefore.match(QString::fromUtf8(json.left(error.offset)));
        if (m.hasMatch())
            return {{}, badParameter(m.captured(1) + QStringLiteral("不是有效的数字"))};
    }
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {{}, badParameter(QStringLiteral("policy不是JSON对象"))};
    return {document.object(), std::nullopt};
}

EnvelopeTime envelopeTime(const QByteArray& text)
{
    if (text.trimmed().isEmpty())
        return {0, badParameter(QStringLiteral("缺少time"))};
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber);
    if (!isNumber)
        return {0, badParameter(QStringLiteral("time应为毫秒数"))};
    return {value, std::nullopt};
}

std::optional<QString> keysFault(const QJsonObject& keys)
{
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (holdsStructure(it.key())) {
            if (const auto fault = nestedIdFault(it.value()))
                return fault;
            continue;
        }
        if (it.value().isArray() || it.value().isObject())
            return badParameter(it.key() + QStringLiteral("应为文字或数字"));
        if (namesAnId(it.key()))
            if (const auto fault = idFault(it.key(), it.value()))
                return fault;
    }
    return std::nullopt;
}

QByteArray envelopeIdentity(const QString& path, const QJsonObject& keys, qint64 time)
{
    // An object's keys come out sorted and its values in one spelling each, whatever the text
    // they were read from.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& part : {path.toUtf8(), QJsonDocument(keys).toJson(QJsonDocument::Compact), QByteArray::number(time)}) {
        hash.addData(part);
        hash.addData(QByteArrayView("\n", 1));
    }
    return hash.result();
}

} // namespace dev
