/*
 * Reads fields out of panel JSON under shared rules. The readers that take a key look it up
 * through member(), which turns a missing key, a null and a container that is not an object into
 * one null pointer. The strict readers then throw PanelFormatError for a wrong kind, while the
 * lenient ones give nothing, false or an empty list. readText() and textForm() pass their result
 * through boundedText() with the shared limit.
 */
#include "ostrel_panel/utils/panel_json.h"

#include "models/record/bounded_text.h"
#include "ostrel_panel/api/panel_format_error.h"

#include <cmath>

namespace PanelJson {

namespace {

QString kindName(const Json &value)
{
    // Messages carry the kind, such as "string" or "array", and not the value itself.
    return QString::fromUtf8(value.type_name());
}

// Callers go on to use the value without a return after this call, so it must not come back.
[[noreturn]] void wrongKind(const char *key, const char *expected, const Json &value)
{
    throw PanelFormatError(
        QStringLiteral("\"%1\" should be %2, got %3")
            .arg(QString::fromUtf8(key), QString::fromUtf8(expected), kindName(value)));
}

} // namespace

const Json *member(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    // Points into object, so it holds only while object lives and is not changed.
    return &*found;
}

void requireObject(const Json &value, const QString &what)
{
    if (!value.is_object())
        throw PanelFormatError(
            QStringLiteral("%1 should be an object, got %2").arg(what, kindName(value)));
}

std::optional<qint64> truncatedNumber(const Json &value)
{
    if (value.is_number_integer()) {
        // Has to come before the signed conversion: 9223372036854775808 would turn into a negative
        // number there.
        if (value.is_number_unsigned() &&
            value.get<quint64>() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        // Cut before the range check: 3.9 gives 3 and -3.9 gives -3. NaN and the infinities pass
        // through trunc unchanged and are refused below.
        const double number = std::trunc(value.get<double>());
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 ||
            number < -9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    return std::nullopt;
}

std::optional<qint64> readInt(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    // A text such as "5" fails here; readLenientInt() accepts it.
    if (!value->is_number())
        wrongKind(key, "an integer", *value);
    const auto number = truncatedNumber(*value);
    // The kind was right but the value does not fit, as with 1e30, so the message says so.
    if (!number)
        wrongKind(key, "an integer in range", *value);
    return number;
}

qint64 readInt(const Json &object, const char *key, qint64 fallback)
{
    return readInt(object, key).value_or(fallback);
}

std::optional<QString> readText(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongKind(key, "a text", *value);
    return boundedText(QString::fromStdString(value->get<std::string>()), kOutsideTextLimit);
}

QString readText(const Json &object, const char *key, const QString &fallback)
{
    return readText(object, key).value_or(fallback);
}

QString textForm(const Json &value)
{
    // Strings are taken without quotes; other kinds are written as JSON, so 5 gives "5" and true
    // gives "true".
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    return boundedText(text, kOutsideTextLimit);
}

std::optional<QString> readTextForm(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    return textForm(*value);
}

std::optional<qint64> parseDecimalInteger(const QString &text)
{
    QString trimmed = text.trimmed();
    // One plus is dropped because the loop below accepts only digits and a leading minus; "++5"
    // therefore gives nothing.
    if (trimmed.startsWith(u'+'))
        trimmed.remove(0, 1);
    if (trimmed.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        // isDigit() alone also accepts the digits of other scripts, hence the limit to ASCII. A
        // minus counts only in first place, so "1-2" gives nothing.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == u'-'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok, 10);
    // Catches what the loop lets through: a lone "-" and numbers beyond 64 bits.
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<qint64> readLenientInt(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    // A number out of range gives nothing here, where readInt() would throw.
    if (value->is_number())
        return truncatedNumber(*value);
    if (value->is_string())
        return parseDecimalInteger(QString::fromStdString(value->get<std::string>()));
    return std::nullopt;
}

bool isFlagValue(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    // Compared as a double, so 1 and 1.0 are both true, while 2 is false.
    if (value.is_number())
        return value.get<double>() == 1.0;
    // Texts are false as well, "1" and "true" included.
    return false;
}

bool readFlag(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    return value && isFlagValue(*value);
}

QStringList readTextList(const Json &object, const char *key,
                         QStringList (*textReader)(const QString &))
{
    const Json *value = member(object, key);
    if (!value)
        return {};
    QStringList result;
    if (value->is_array()) {
        // Elements keep their number and order; a null element is not skipped but becomes the text
        // "null".
        for (const Json &element : *value)
            result.append(textForm(element));
        return result;
    }
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>());
        // textReader is called only for a text that is not empty, so it has to be a real function
        // there but need not handle an empty one.
        if (!text.isEmpty())
            return textReader(text);
    }
    return {};
}

} // namespace PanelJson
