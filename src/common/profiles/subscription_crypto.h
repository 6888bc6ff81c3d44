#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cipher of profile files and encrypted subscriptions: Base64 of nonce (12 bytes),
// AES-256-GCM ciphertext and tag (16 bytes); the key is SHA-256 of the cipher password.
class SubscriptionCrypto {
public:
    // The cipher password; defaults to the built-in password so that existing files keep
    // decrypting. Changing it only affects what is written and read afterwards.
    static QString password();
    static void setPassword(const QString &password);

    static QString encryptBytes(const QByteArray &plain);
    // What encryptBytes encodes in Base64: nonce, ciphertext and tag. For a caller that writes
    // the Base64 a part at a time instead of holding all of it.
    static QByteArray seal(const QByteArray &plain);
    // Plaintext of an encrypted document, or nothing for anything else. Never throws.
    static std::optional<QByteArray> tryDecrypt(const QByteArray &bytes);
    // Throws std::runtime_error when the text is too short, not Base64 or fails to authenticate.
    static QByteArray decryptBytes(const QString &document);

    static QByteArray deriveKey(const QString &password);
    static QByteArray randomNonce();

private:
    // decryptBytes() of a Latin-1 text without white space around it.
    static QByteArray openText(const QByteArray &text);
};
