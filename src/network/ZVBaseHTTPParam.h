#pragma once
#include <QJsonObject>
#include <QMap>
#include <QString>

// The request envelope: the business keys as pretty-printed JSON, signed with MD5 into
// `sign` and AES-encrypted into `policy`, with `time` beside them (neither signed nor
// encrypted).
class ZVBaseHTTPParam {
public:
    qint64 time = 0;
    QString sign;
    QString policy;
    // What was signed and encrypted (held in memory only: it may carry the token).
    QJsonObject keys;

    // A new envelope stamped now, with a time no other envelope of the process has (see
    // ZVEnvelopeStamps); sign and policy stay empty until addDictionary().
    static ZVBaseHTTPParam param();
    // The business keys merged over {userId, token} of the signed-in user (the business keys
    // win), then addDictionary().
    static ZVBaseHTTPParam paramWithDict(const QJsonObject& business);
    // Signs and encrypts exactly this dictionary; adds nothing of the signed-in user.
    void addDictionary(const QJsonObject& dict);
    static QString getMD5WithString(const QString& text);

    // The form fields by name, in the order they are posted: policy, sign, time.
    QMap<QString, QString> fields() const;
};
