#include "DevEnvelopeFields.h"
#include "model/DevDatabase.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace dev {

namespace {

QString envelopeRefusal(const QString& what) { return QStringLiteral("参数错误：") + what; }

// The keys whose value is a list or an object of its own: files, receivers, classes, answers.
// Every other key holds a text or a number.
bool holdsStructure(const QString& key)
{
    static const QSet<QString> keys{QStringLiteral("resources"), QStringLiteral("receivers"), QStringLiteral("files"),
                                    QStringLiteral("classes"),   QStringLiteral("audioContent"), QStringLiteral("answerInfo")};
    return keys.contains(key);
}

bool namesAnId(const QString& key) { return key.endsWith(QLatin1String("id"), Qt::CaseInsensitive); }

// The keys a path reads as a whole number, wherever they stand: what it turns into a number
// (times, pages, scores, counts), compares with whole codes ("1" to "7", "110") or looks up as
// an id. Ids are named so ("answerId", "userid", "eId"), lists of ids too ("taskItemIds"), and
// a number in the list of `classes` is a class id.
bool readsWhole(const QString& key)
{
    static const QSet<QString> keys{
        // moments and pages
        QStringLiteral("publishTime"), QStringLiteral("beginTime"), QStringLiteral("endTime"), QStringLiteral("timeline"),
        QStringLiteral("sendTime"), QStringLiteral("receiveTime"),
        // scores and grades
        QStringLiteral("score"),
        // kinds, codes and flags
        QStringLiteral("type"), QStringLiteral("taskType"), QStringLiteral("resourceType"), QStringLiteral("requireCommitType"),
        QStringLiteral("requireCommitTime"), QStringLiteral("rangeType"), QStringLiteral("receiverType"), QStringLiteral("state"),
        QStringLiteral("workStatus"), QStringLiteral("praiseStatus"), QStringLiteral("isMain"), QStringLiteral("isGetAllSubject"),
        QStringLiteral("isGetAllClass"), QStringLiteral("sex"),
        // a file's kind and size
        QStringLiteral("fileType"), QStringLiteral("filetype"), QStringLiteral("fileSize"), QStringLiteral("filesize"),
        QStringLiteral("classes")};
    return keys.contains(key) || namesAnId(key) || key.endsWith(QLatin1String("ids"), Qt::CaseInsensitive);
}

// 2^53: past it a double no longer holds every whole number, so an id or a time beyond it would
// be read as a neighbour of its own.
bool beyondEveryDouble(const QString& wholeDigits)
{
    const QString digits = wholeDigits.startsWith(u'-') ? wholeDigits.mid(1) : wholeDigits;
    return digits.size() > 16 || (digits.size() == 16 && digits > QLatin1String("9007199254740992"));
}

// Whether a number read from this spelling is the number spelt (`exact`, its decimalText): the
// JSON reader keeps a whole number spelt without a point or an exponent exactly while it fits
// 64 bits, and reads any other as the nearest double.
bool keptAsSpelt(QByteArrayView spelling, const QString& exact)
{
    const QByteArray text = spelling.toByteArray();
    bool fits = false;
    if (!text.contains('.') && !text.contains('e') && !text.contains('E')) {
        text.toLongLong(&fits);
        if (fits)
            return true;
    }
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok && decimalText(QByteArray::number(d, 'g', QLocale::FloatingPointShortest)) == exact;
}

std::optional<QString> numberFault(const QString& key, QByteArrayView spelling)
{
    const std::optional<QString> exact = decimalText(spelling);
    if (!exact)
        return envelopeRefusal(key + QStringLiteral("不是有效的数字"));
    if (readsWhole(key)) {
        if (exact->contains(u'.'))
            return envelopeRefusal(key + QStringLiteral("应为整数"));
        if (beyondEveryDouble(*exact))
            return envelopeRefusal(key + QStringLiteral("超出范围"));
    }
    if (!keptAsSpelt(spelling, *exact))
        return envelopeRefusal(key + QStringLiteral("位数过多"));
    return std::nullopt;
}

// Whether every surrogate of the text has its partner: one alone has no UTF-8 form, and reading
// it as U+FFFD would make two different texts one.
bool wellPaired(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return true;
}

// A string of the policy read from its opening quote on: its text, none when it holds no text
// (bytes that are no UTF-8, a lone surrogate), and whether it ended at all.
struct PolicyString {
    bool ended = false;
    std::optional<QString> text;
};

PolicyString readString(const QByteArray& json, qsizetype& i)
{
    QString text;
    bool valid = true;
    qsizetype runStart = ++i;
    const auto takeRun = [&](qsizetype end) {
        const QByteArrayView run(json.constData() + runStart, end - runStart);
        if (QUtf8StringView(run.data(), run.size()).isValidUtf8())
            text += QString::fromUtf8(run);
        else
            valid = false;
    };
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    while (i < json.size()) {
        const char c = json.at(i);
        if (c == '"') {
            takeRun(i);
            ++i;
            return {true, valid && wellPaired(text) ? std::optional<QString>(text) : std::nullopt};
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        takeRun(i);
        if (i + 1 >= json.size())
            return {};
        const char escaped = json.at(i + 1);
        if (escaped == 'u') {
            if (i + 6 > json.size() || !std::all_of(json.constData() + i + 2, json.constData() + i + 6, hex))
                return {};
            text += QChar(char16_t(json.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            static const QByteArray from("\"\\/bfnrt"), to("\"\\/\b\f\n\r\t");
            const qsizetype at = from.indexOf(escaped);
            if (at < 0)
                return {};
            text += QChar(char16_t(to.at(at)));
            i += 2;
        }
        runStart = i;
    }
    return {};
}

// What the policy's spelling says is wrong with a string or a number in it, found by walking its
// text: the JSON reader keeps no number's spelling, and reads a lone surrogate as text. The
// walk stops at anything that is no JSON (the reader has said why) and names each value by the
// key that holds it; a value in a list by the list's key.
std::optional<QString> spellingFault(const QByteArray& json)
{
    struct Level {
        bool object;
        QString key;  // the member read last; a list's is the key that holds the list
        bool atKey;
    };
    std::vector<Level> levels;
    const auto holder = [&] { return levels.empty() || levels.back().key.isEmpty() ? QStringLiteral("policy") : levels.back().key; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    qsizetype i = 0;
    while (i < json.size()) {
        const char c = json.at(i);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '{') {
            levels.push_back({true, QString(), true});
            ++i;
        } else if (c == '[') {
            levels.push_back({false, levels.empty() ? QString() : levels.back().key, false});
            ++i;
        } else if (c == '}' || c == ']') {
            if (!levels.empty())
                levels.pop_back();
            ++i;
        } else if (c == ':' || c == ',') {
            if (!levels.empty() && levels.back().object)
                levels.back().atKey = c == ',';
            ++i;
        } else if (c == '"') {
            const bool isKey = !levels.empty() && levels.back().object && levels.back().atKey;
            const PolicyString s = readString(json, i);
            if (!s.ended)
                return std::nullopt;
            if (!s.text)
                return envelopeRefusal((isKey ? QStringLiteral("policy") : holder()) + QStringLiteral("含有无效的文字"));
            if (isKey)
                levels.back().key = *s.text;
        } else if (c == '-' || isDigit(c)) {
            const qsizetype start = i;
            while (i < json.size() && (isDigit(json.at(i)) || QByteArrayView("+-.eE").contains(json.at(i))))
                ++i;
            if (const auto fault = numberFault(holder(), QByteArrayView(json).sliced(start, i - start)))
                return fault;
        } else if (c >= 'a' && c <= 'z') {
            while (i < json.size() && json.at(i) >= 'a' && json.at(i) <= 'z')
                ++i;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool isTextOrNumber(const QJsonValue& value) { return value.isString() || value.isDouble(); }

// The ids and whole numbers inside a list or an object a key holds (a receiver's userId, a
// file's size, a class of `classes`), at any depth.
std::optional<QString> nestedFault(const QString& holderKey, const QJsonValue& value)
{
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) {
            if (readsWhole(holderKey) && !isTextOrNumber(v) && !v.isObject())
                return envelopeRefusal(holderKey + QStringLiteral("应为文字或数字"));
            if (const auto fault = nestedFault(holderKey, v))
                return fault;
        }
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (readsWhole(it.key()) && !holdsStructure(it.key()) && !isTextOrNumber(it.value()))
                return envelopeRefusal(it.key() + QStringLiteral("应为文字或数字"));
            if (const auto fault = nestedFault(it.key(), it.value()))
                return fault;
        }
    }
    return std::nullopt;
}

// A value as the paths read it: a number as its text, but for the answers of a challenge, whose
// reading tells a number from a text.
QJsonValue asThePathsRead(const QJsonValue& value, bool keepKinds)
{
    if (value.isDouble() && !keepKinds)
        return numberText(value);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(asThePathsRead(v, keepKinds));
        return out;
    }
    if (value.isObject()) {
        const QJsonObject in = value.toObject();
        QJsonObject out;
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), asThePathsRead(it.value(), keepKinds || it.key() == u"answerInfo"));
        return out;
    }
    return value;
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
            return {{}, envelopeRefusal(m.captured(1) + QStringLiteral("不是有效的数字"))};
    }
    if (error.error == QJsonParseError::DeepNesting)
        return {{}, envelopeRefusal(QStringLiteral("policy嵌套过深"))};
    if (error.error == QJsonParseError::IllegalUTF8String) {
        // The text up to the bytes that are no UTF-8 is JSON: the walk reaches them and names their key.
        const std::optional<QString> fault = spellingFault(json);
        return {{}, fault ? fault : envelopeRefusal(QStringLiteral("policy含有无效的文字"))};
    }
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {{}, envelopeRefusal(QStringLiteral("policy不是JSON对象"))};
    if (const std::optional<QString> fault = spellingFault(json))
        return {{}, fault};
    return {document.object(), std::nullopt};
}

EnvelopeTime envelopeTime(const QByteArray& text)
{
    if (text.trimmed().isEmpty())
        return {0, envelopeRefusal(QStringLiteral("缺少time"))};
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber);
    if (!isNumber)
        return {0, envelopeRefusal(QStringLiteral("time应为毫秒数"))};
    return {value, std::nullopt};
}

std::optional<QString> keysFault(const QJsonObject& keys)
{
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (holdsStructure(it.key())) {
            if (const auto fault = nestedFault(it.key(), it.value()))
                return fault;
        } else if (!isTextOrNumber(it.value())) {
            return envelopeRefusal(it.key() + QStringLiteral("应为文字或数字"));
        }
    }
    return std::nullopt;
}

QByteArray envelopeIdentity(const QString& path, const QJsonObject& keys, qint64 time)
{
    // An object's keys come out sorted and its values in one spelling each, whatever the text
    // they were read from.
    const QJsonObject read = asThePathsRead(keys, false).toObject();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& part : {path.toUtf8(), QJsonDocument(read).toJson(QJsonDocument::Compact), QByteArray::number(time)}) {
        hash.addData(part);
        hash.addData(QByteArrayView("\n", 1));
    }
    return hash.result();
}

} // namespace dev
