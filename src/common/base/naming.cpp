/*
 * Makes identifiers, secrets and filler texts from random numbers, and derives, orders and
 * romanises labels. The functions can be called in any order; what stays between calls, such as
 * the transliterator, is built on first use.
 */
#include "common/base/naming.h"

#include "common/base/string_extension.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <mutex>

QString Naming::id()
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Written into one buffer: ids are made for every request to the core.
    std::array<char, 32> text{};
    // A signed 64-bit number takes at most 20 characters, which leaves 12 of the 32 for the eight
    // letters.
    auto *end = std::to_chars(text.data(), text.data() + 20, micros).ptr;
    // Eight letters from one draw: 26^8 is far below 2^64, so the letters stay uniform
    // enough for telling ids apart.
    auto random = QRandomGenerator::global()->generate64();
    for (int i = 0; i < 8; ++i) {
        *end++ = static_cast<char>('a' + random % 26);
        random /= 26;
    }
    return QString::fromLatin1(text.data(), end - text.data());
}

QString Naming::uuidV4()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

namespace {
// Adds one to a run of decimal digits, growing it when it carries past the first digit.
QString incremented(QString digits)
{
    // Works on text, so a long counter cannot overflow: "199" becomes "200", while "99" turns to
    // "00" and gets a 1 in front after the loop.
    for (auto i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}
} // namespace

QString Naming::getOverwriteLabel(const QString &label)
{
    // Only a counter at the very end matches: "Work(2)" becomes "Work(3)", but "Work(2) b" gets
    // "(1)" appended.
    static const QRegularExpression counter(QStringLiteral("\\((\\d+)\\)$"));
    const auto match = counter.match(label);
    if (!match.hasMatch())
        return label + QStringLiteral("(1)");
    return label.left(match.capturedStart(0)) + QLatin1Char('(') + incremented(match.captured(1)) +
           QLatin1Char(')');
}

int Naming::sortByChar(const QString &a, const QString &b)
{
    for (qsizetype i = 0;; ++i) {
        const bool aEnded = i >= a.size();
        const bool bEnded = i >= b.size();
        if (aEnded && bEnded)
            return 0;
        // A text that is the start of the other sorts first, "ab" before "abc".
        if (aEnded)
            return -1;
        if (bEnded)
            return 1;
        if (a[i] != b[i])
            return StringExtension::compareToLower(QString(a[i]), QString(b[i]));
    }
}

QString Naming::getPinyin(const QString &text)
{
    if (text.isEmpty())
        return {};
    static std::mutex mutex;
    static std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        // A failure leaves null for the rest of the process, and later calls then return their
        // text unchanged.
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!transliterator)
        return text;
    icu::UnicodeString buffer(reinterpret_cast<const UChar *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
    {
        // The one transliterator is shared by all callers, so calls to it take turns; the buffer
        // is local and needs no lock.
        std::lock_guard lock(mutex);
        transliterator->transliterate(buffer);
    }
    return QString(reinterpret_cast<const QChar *>(buffer.getBuffer()), buffer.length());
}

QString Naming::generateSecret()
{
    // The upper bound is exclusive, and starting at 10000000 rules out a shorter number.
    return QString::number(QRandomGenerator::system()->bounded(10000000, 100000000));
}

QString Naming::generateRandomString()
{
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    auto *random = QRandomGenerator::global();
    const int length = random->bounded(20, 201);
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        // Both branches add one UTF-16 unit, so the text ends with exactly length units.
        if (random->bounded(2) == 0)
            text += alphabet[random->bounded(static_cast<int>(alphabet.size()))];
        else
            text += QChar(static_cast<char16_t>(0x4E00 + random->bounded(0x9FA5 - 0x4E00 + 1)));
    }
    return text;
}
