/*
 * Encrypts and decrypts the request envelope with AES-128-CBC through OpenSSL's EVP interface, and
 * a unique_ptr frees each cipher context on every return path. The byte functions reject a key or
 * vector that is not exactly 16 bytes, and decryption also rejects empty or unaligned input.
 * encrypt and decrypt wrap them with UTF-8 text, standard Base64, and the request key and vector
 * from ZVConfig.
 */
#include "ZVEncrypt.h"
#include "ZVConfig.h"

#include <openssl/evp.h>
#include <memory>

namespace {
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
}

QByteArray ZVEncrypt::encryptBytes(const QByteArray& plain, const QByteArray& key, const QByteArray& iv)
{
    if (key.size() != 16 || iv.size() != 16)
        return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return {};
    // The padded length: the next multiple of 16, a whole block when already aligned.
    QByteArray out((plain.size() + 16) / 16 * 16, '\0');
    int written = 0;
    int tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1
        || EVP_EncryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), dst + written, &tail) != 1)
        return {};
    // Update writes the whole blocks and Final the padded last block, so written + tail is the
    // ciphertext length: 20 plain bytes give 16 + 16 = 32, and 0 bytes give one block of 16.
    out.resize(written + tail);
    return out;
}

QByteArray ZVEncrypt::decryptBytes(const QByteArray& cipher, const QByteArray& key, const QByteArray& iv, bool* ok)
{
    if (ok)
        *ok = false;
    // Every early return leaves ok false, because it was cleared above.
    if (key.size() != 16 || iv.size() != 16 || cipher.isEmpty() || cipher.size() % 16 != 0)
        return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return {};
    // The 16 spare bytes cover the block Update may hold back for Final. After the padding is
    // removed, the true length is written + tail: 32 cipher bytes ending in 4 padding bytes leave
    // 28.
    QByteArray out(cipher.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1
        || EVP_DecryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(cipher.constData()), int(cipher.size())) != 1
        || EVP_DecryptFinal_ex(ctx.get(), dst + written, &tail) != 1)
        return {};
    out.resize(written + tail);
    if (ok)
        *ok = true;
    return out;
}

QString ZVEncrypt::encrypt(const QString& text)
{
    return QString::fromLatin1(encryptBytes(text.toUtf8(), ZVConfig::requestKey(), ZVConfig::requestIV()).toBase64());
}

QString ZVEncrypt::decrypt(const QString& base64)
{
    // A stray character makes the whole decode fail rather than being skipped; an empty input
    // decodes to empty bytes, which decryptBytes rejects.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    bool ok = false;
    const QByteArray plain = decryptBytes(*decoded, ZVConfig::requestKey(), ZVConfig::requestIV(), &ok);
    return ok ? QString::fromUtf8(plain) : QString();
}
