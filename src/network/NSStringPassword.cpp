/*
 * Hashes bytes with QCryptographicHash; the text overloads hash the text's UTF-8 encoding.
 */
#include "NSStringPassword.h"

#include <QCryptographicHash>

QString NSStringPassword::md5(const QString& text) { return md5(text.toUtf8()); }

QString NSStringPassword::md5(const QByteArray& bytes)
{
    // toHex gives ASCII digits, so Latin-1 decoding loses nothing.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString NSStringPassword::sha1(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}
