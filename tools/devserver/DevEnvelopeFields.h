#pragma once
// What the school asks of an envelope's contents before any path reads them: a policy that is a
// JSON object, a time that is a number, and keys of the kinds the paths read them as. A request
// refused here is refused whole, with a message that names what is wrong, before it writes.
#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace dev {

// The business keys of a decrypted policy, or why it is none: not JSON, a number no machine
// holds (1e400), not an object.
struct PolicyKeys {
    QJsonObject keys;
    std::optional<QString> fault;
};
PolicyKeys policyKeys(const QByteArray& json);

// The envelope's time as its value in milliseconds, or why it is none. A value spelt with a
// leading zero, a sign or white space around it is the same time: the phone's clock, not its
// spelling, makes two envelopes one.
struct EnvelopeTime {
    qint64 value = 0;
    std::optional<QString> fault;
};
EnvelopeTime envelopeTime(const QByteArray& text);

// Why the keys cannot be read as the paths read them, or none:
// - a list or an object under a key whose value is a text or a number;
// - an id (a key ending in "id", at any depth) that is a number but not a whole one.
// A number where a text is read, and a text where a number is read, stay good: the paths read
// both, and the app's peers may send either.
std::optional<QString> keysFault(const QJsonObject& keys);

// What makes two envelopes one request: the path, the keys as the paths read them, and the
// time's value. A policy escaped, encoded or spaced otherwise, carrying the same keys at the same
// time, is the same request and is not applied twice.
QByteArray envelopeIdentity(const QString& path, const QJsonObject& keys, qint64 time);

} // namespace dev
