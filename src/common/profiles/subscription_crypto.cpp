/*
 * Encrypts and decrypts documents with AES-256-GCM through OpenSSL. Sealing derives the key from
 * the current password, draws a new nonce and puts nonce, ciphertext and tag into one buffer,
 * which encryptBytes() turns into Base64. Reading goes back through openText(), which hands out
 * plaintext only after the tag matches. tryDecrypt() puts a cheap filter in front of that path and
 * turns its exceptions into an empty result. The password setting is shared by both directions, so
 * a document opens only under the password it was sealed with.
 */
#include "common/profiles/subscription_crypto.h"

#include "common/base/brand_secrets.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <openssl/evp.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {
constexpr int kNonceLength = 12;
constexpr int kTagLength = 16;
constexpr int kMinimumLength = kNonceLength + kTagLength;

// Holds no value until setPassword() runs, which is how password() tells a chosen password from
// the built-in one. As a local static it is created at first use, whatever the start-up order of
// other globals.
std::optional<QString> &passwordSetting()
{
    static std::optional<QString> value;
    return value;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw std::runtime_error("SubscriptionCrypto: cannot create a cipher context");
    return context;
}

const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

unsigned char *bytes(QByteArray &array)
{
    return reinterpret_cast<unsigned char *>(array.data());
}

// One or more alphabet characters, then nothing but "=": "QUI=" passes, "QU=I" and "====" do not.
// The number of "=" is not limited here; decodeStrictBase64() does that.
bool isBase64Shape(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!alphabet)
            break;
        ++i;
    }
    if (i == 0)
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] != '=')
            return false;
    }
    return true;
}
// Standard Base64 whose length is a multiple of four, with at most two "=" at the end and no
// other character outside the alphabet; nothing otherwise. Profiles run to megabytes, so the
// alphabet is checked with a table and the decoding left to OpenSSL.
std::optional<QByteArray> decodeStrictBase64(const QByteArray &text)
{
    static const auto alphabet = [] {
        std::array<bool, 256> table{};
        for (const char c :
             std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    const qsizetype size = text.size();
    if (size % 4 != 0)
        return std::nullopt;
    // At most two "=" are taken as padding. A third one lies inside the range checked below and
    // fails, as "=" is not in the table.
    qsizetype padding = 0;
    if (size > 0 && text[size - 1] == '=')
        padding = (size > 1 && text[size - 2] == '=') ? 2 : 1;
    const auto *data = reinterpret_cast<const unsigned char *>(text.constData());
    bool valid = true;
    for (qsizetype i = 0; i < size - padding; ++i)
        valid &= alphabet[data[i]];
    if (!valid || size > std::numeric_limits<int>::max())
        return std::nullopt;
    QByteArray out(size / 4 * 3, Qt::Uninitialized);
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()), data,
                                        static_cast<int>(size));
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" reports 3 bytes written, and the
    // truncation below cuts off 2 to leave the single real one.
    if (written < 0 || written != out.size())
        return std::nullopt;
    out.truncate(out.size() - padding);
    return out;
}

} // namespace

QString SubscriptionCrypto::password()
{
    return passwordSetting().value_or(BrandSecrets::subscribePassword());
}

void SubscriptionCrypto::setPassword(const QString &password)
{
    passwordSetting() = password;
}

QByteArray SubscriptionCrypto::deriveKey(const QString &password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// GCM must not see the same nonce twice under one key, so seal() draws a new one for each
// document. bounded(256) gives 0 to 255, the full range of a byte.
QByteArray SubscriptionCrypto::randomNonce()
{
    QByteArray nonce(kNonceLength, Qt::Uninitialized);
    auto *generator = QRandomGenerator::system();
    for (auto &byte : nonce)
        byte = static_cast<char>(generator->bounded(256));
    return nonce;
}

QString SubscriptionCrypto::encryptBytes(const QByteArray &plain)
{
    return QString::fromLatin1(seal(plain).toBase64());
}

QByteArray SubscriptionCrypto::seal(const QByteArray &plain)
{
    const QByteArray key = deriveKey(password());
    const QByteArray nonce = randomNonce();
    auto context = newContext();
    // The resize keeps the nonce at the front: 100 bytes of plaintext give 128, with the nonce at
    // 0, the ciphertext at 12 and the tag at 112.
    QByteArray out = nonce;
    out.resize(kNonceLength + plain.size() + kTagLength);
    int written = 0;
    int finalWritten = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce loaded. The tag can be read only after EVP_EncryptFinal_ex. The || chain stops at
    // the first call that does not return 1.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(context.get(), bytes(out) + kNonceLength, &written, bytes(plain),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), bytes(out) + kNonceLength + written, &finalWritten) !=
            1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength,
                            bytes(out) + kNonceLength + plain.size()) != 1) {
        throw std::runtime_error("SubscriptionCrypto.encrypt: cipher failure");
    }
    return out;
}

QByteArray SubscriptionCrypto::decryptBytes(const QString &document)
{
    return openText(document.trimmed().toLatin1());
}

QByteArray SubscriptionCrypto::openText(const QByteArray &text)
{
    if (text.size() % 4 != 0)
        throw std::runtime_error("SubscriptionCrypto.decrypt: invalid Base64 length");
    const std::optional<QByteArray> decoded = decodeStrictBase64(text);
    if (!decoded)
        throw std::runtime_error("SubscriptionCrypto.decrypt: invalid Base64");
    const QByteArray &data = *decoded;
    // 28 bytes are the nonce and tag around an empty plaintext; anything shorter would make
    // cipherLength negative.
    if (data.size() < kMinimumLength) {
        throw std::runtime_error("SubscriptionCrypto.decrypt: ciphertext too short (" +
                                 std::to_string(data.size()) + " bytes)");
    }
    const QByteArray key = deriveKey(password());
    const QByteArray nonce = data.left(kNonceLength);
    const qsizetype cipherLength = data.size() - kMinimumLength;
    QByteArray tag = data.right(kTagLength);
    QByteArray plain(cipherLength, Qt::Uninitialized);
    auto context = newContext();
    int written = 0;
    int finalWritten = 0;
    // EVP_DecryptUpdate writes plaintext before it is authenticated. The tag is set before
    // EVP_DecryptFinal_ex, which compares it, so plain is returned only when that last call
    // succeeds. A wrong password and altered data end in the same error.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(context.get(), bytes(plain), &written, bytes(data) + kNonceLength,
                          static_cast<int>(cipherLength)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), bytes(plain) + written, &finalWritten) != 1) {
        throw std::runtime_error("SubscriptionCrypto.decrypt: authentication failed");
    }
    return plain;
}

std::optional<QByteArray> SubscriptionCrypto::tryDecrypt(const QByteArray &input)
{
    // Most documents are plain profiles of megabytes: the first ASCII character that is
    // neither Base64 nor white space settles it without reading the rest.
    const auto isAsciiSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    bool ascii = true;
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            ascii = false; // other white space may follow: read in full below
            break;
        }
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!base64 && !isAsciiSpace(c))
            return std::nullopt;
    }
    // The input size is enough for both branches: dropping white space shortens the text, and
    // UTF-8 never decodes to more UTF-16 units than it has bytes.
    QByteArray text(input.size(), Qt::Uninitialized);
    char *out = text.data();
    if (ascii) {
        // Base64 and white space only, as a stored profile is: its megabytes are only copied
        // without the white space.
        for (const char c : input) {
            if (!isAsciiSpace(c))
                *out++ = c;
        }
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(input);
        // The decoder does its work when the result becomes a QString, so its error state is read
        // only after that.
        if (utf8.hasError())
            return std::nullopt;
        for (const QChar c : decoded) {
            if (c.isSpace())
                continue;
            if (c.unicode() > 127)
                return std::nullopt;
            *out++ = static_cast<char>(c.unicode());
        }
    }
    text.truncate(out - text.constData());
    if (text.isEmpty() || !isBase64Shape(text))
        return std::nullopt;
    // Rounds up to whole groups of four to bound the decoded size: 36 characters hold at most 27
    // bytes and are turned away, 37 count as 40 and pass with a bound of 30.
    const qsizetype padded = (text.size() + 3) / 4 * 4;
    if (padded / 4 * 3 < kMinimumLength)
        return std::nullopt;
    try {
        return openText(text);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}
