/*
 * Three standalone byte helpers for the dev server: AES-128-CBC decryption through OpenSSL's EVP
 * interface, an MD5 digest written as lowercase hex, and percent-decoding of URL or form text.
 * Each works only on its arguments and keeps no state.
 */
#include "DevCrypto.h"

#include <openssl/evp.h>
#include <openssl/md5.h>

namespace dev {

QByteArray aesCbcDecrypt(const QByteArray& cipher, const QByteArray& key, const QByteArray& iv, bool* ok)
{
    *ok = false;
    // Only a 16-byte key and IV and a non-empty whole number of 16-byte blocks pass; 40 bytes of
    // cipher fail since 40 % 16 = 8.
    if (key.size() != 16 || iv.size() != 16 || cipher.isEmpty() || cipher.size() % 16)
        return {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // One spare block beyond the input leaves room for whatever the EVP calls write.
    QByteArray out(cipher.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // The && chain runs each step only if the one before returned 1; the final step checks and
    // strips the padding, so a wrong key usually fails there.
    const bool good = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                         reinterpret_cast<const unsigned char*>(iv.data())) == 1
        && EVP_DecryptUpdate(ctx, o, &n1, reinterpret_cast<const unsigned char*>(cipher.data()), int(cipher.size())) == 1
        && EVP_DecryptFinal_ex(ctx, o + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!good)
        return {};
    // Trims to the plaintext length: 32 cipher bytes whose last block carries 5 padding bytes give
    // 27.
    out.resize(n1 + n2);
    *ok = true;
    return out;
}

QByteArray md5Hex(const QByteArray& bytes)
{
    unsigned char digest[16];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), size_t(bytes.size()), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    QByteArray out;
    // Each digest byte gives two characters, high nibble first (0xA3 → "a3"), so an MD5 digest
    // becomes 32 characters.
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

QByteArray percentDecode(const QByteArray& text, bool plusAsSpace)
{
    QByteArray out;
    out.reserve(text.size());
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "%" is decoded only when two hex digits follow it; "%4G" or a trailing "%" is copied
        // unchanged.
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%2F" gives 2*16 + 15 = 47, the "/" character.
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace dev
