#pragma once
#include <QString>

// Digests of a text's UTF-8 bytes, as 32 (MD5) or 40 (SHA-1) lower-case hex digits.
class NSStringPassword {
public:
    static QString md5(const QString& text);
    static QString md5(const QByteArray& bytes);
    static QString sha1(const QString& text);
};
