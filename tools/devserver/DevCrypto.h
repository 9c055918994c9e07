#pragma once
#include <QByteArray>

// The server's own cipher and digest calls, written apart from the client's so that a fault
// in one cannot hide the same fault in the other.
namespace dev {

QByteArray aesCbcDecrypt(const QByteArray& cipher, const QByteArray& key, const QByteArray& iv, bool* ok);
QByteArray md5Hex(const QByteArray& bytes);
// Decodes %XX escapes; with plusAsSpace (form encoding) also "+" → " ".
QByteArray percentDecode(const QByteArray& text, bool plusAsSpace);

} // namespace dev
