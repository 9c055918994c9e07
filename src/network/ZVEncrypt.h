#pragma once
#include <QByteArray>
#include <QString>

// The request envelope's cipher: AES-128-CBC with PKCS#7 padding under the request key and
// vector, carried as standard Base64.
class ZVEncrypt {
public:
    static QString encrypt(const QString& text);
    // The reverse; a null text when the input does not decrypt.
    static QString decrypt(const QString& base64);

    static QByteArray encryptBytes(const QByteArray& plain, const QByteArray& key, const QByteArray& iv);
    // Empty with ok false on a bad key, bad padding or bad length.
    static QByteArray decryptBytes(const QByteArray& cipher, const QByteArray& key, const QByteArray& iv, bool* ok = nullptr);
};
