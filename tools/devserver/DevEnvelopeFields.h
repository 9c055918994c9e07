#pragma once
// What the school asks of an envelope's contents before any path reads them: a policy that is a
// JSON object of valid text, a time that is a number, and keys of the kinds the paths read them
// as. A request refused here is refused whole, with a message that names what is wrong, before it
// writes.
#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace dev {

// The business keys of a decrypted policy, or why it is none:
// - not JSON, not an object, or nested deeper than a JSON reader follows;
// - text that is no text: bytes that are no UTF-8, or half of a surrogate pair ("\ud800");
// - a number no machine holds (1e400), or one whose digits no double keeps
//   (12345678901234567890, 0.1000000000000000000001): read as text it would be another number;
// - a number under a key the paths read as a whole number (a time, a score or grade, a type, a
//   flag, a count or size, an id, a list of ids) that has a fraction, or lies beyond 2^53,
//   past which a double holds no longer every whole number.
// Numbers are judged by their spelling in the policy, not by the double it reads as: 0.5 and
// 9007199254740993 are refused, though the reader makes 9007199254740992 of the latter.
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

// Why the keys cannot be read as the paths read them, or none: a list, an object, a flag
// (true, false) or null under a key whose value is a text or a number, at the top of the policy
// or, for the ids and whole numbers, inside the lists and objects it holds. A number where a
// text is read, and a text where a number is read, stay good: the paths read both, and the
// app's peers may send either.
std::optional<QString> keysFault(const QJsonObject& keys);

// What makes two envelopes one request: the path, the keys as the paths read them, and the
// time's value. A policy escaped, encoded or spaced otherwise, carrying the same keys at the same
// time, is the same request and is not applied twice; so is one that spells a number as text
// ("5001" for 5001, "0.5" for 0.5), which every path reads alike. The answers of a challenge
// (answerInfo) keep their kinds: there 2 is an answer right and "2" is none.
QByteArray envelopeIdentity(const QString& path, const QJsonObject& keys, qint64 time);

} // namespace dev
