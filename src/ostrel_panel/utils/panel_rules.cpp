/*
 * Provides the value conversions and failures for record fields, working on JsonValue. Int and
 * Text check the kind first and throw through wrongKind(), which names the field by its wire key;
 * Flag gives false for kinds it does not know. truncatedNumber() and textForm() do the conversion
 * for both the strict and the lenient readings.
 */
#include "ostrel_panel/utils/panel_rules.h"

#include "models/record/bounded_text.h"
#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/utils/panel_json.h"

#include <cmath>

namespace panel_rules {

namespace {
QString keyOf(const Field &field)
{
    // The length is passed along, so the key need not end in a null character.
    return QString::fromUtf8(field.wire.data(), qsizetype(field.wire.size()));
}
} // namespace

void notObject(JsonValue value, const QString &what)
{
    throw PanelFormatError(QStringLiteral("%1 should be an object, got %2")
                               .arg(what, QString::fromUtf8(value.typeName())));
}

void tableNotObject(JsonValue value, const Table &table)
{
    notObject(value, QString::fromUtf8(table.tag));
}

void wrongKind(const Field &field, const char *expected, JsonValue value)
{
    throw PanelFormatError(
        QStringLiteral("\"%1\" should be %2, got %3")
            .arg(keyOf(field), QString::fromUtf8(expected), QString::fromUtf8(value.typeName())));
}

void notList(const Field &field)
{
    throw PanelFormatError(QStringLiteral("\"%1\" should be a list").arg(keyOf(field)));
}

std::optional<qint64> truncatedNumber(JsonValue value)
{
    // Each number kind has its own range check; a value that is not a number gives nothing and
    // does not throw.
    switch (value.kind()) {
    case JsonValue::Kind::Int:
        return value.int64();
    case JsonValue::Kind::Unsigned:
        // Checked before the cast, which would turn 9223372036854775808 into a negative number.
        if (value.uint64() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(value.uint64());
    case JsonValue::Kind::Float: {
        // The fraction goes before the range check: 2.7 gives 2 and -0.5 gives 0.
        const double number = std::trunc(value.number());
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 ||
            number < -9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    default:
        return std::nullopt;
    }
}

QString textForm(JsonValue value)
{
    if (value.isString()) {
        const auto text = value.string();
        return boundedText(QString::fromUtf8(text.data(), qsizetype(text.size())),
                           kOutsideTextLimit);
    }
    // Other kinds are written as JSON text, then bounded like the strings.
    return boundedText(QString::fromStdString(value.dump()), kOutsideTextLimit);
}

std::optional<qint64> lenientInt(JsonValue value)
{
    if (value.isNumber())
        return truncatedNumber(value);
    // textForm() bounds the text before it is parsed; a text that is no decimal integer gives
    // nothing.
    if (value.isString())
        return PanelJson::parseDecimalInteger(textForm(value));
    return std::nullopt;
}

qint64 Int::integer(JsonValue v, const Field &field)
{
    // Strict, unlike lenientInt(): the text "12" throws here.
    if (!v.isNumber())
        wrongKind(field, "an integer", v);
    const auto number = truncatedNumber(v);
    if (!number)
        wrongKind(field, "an integer in range", v);
    // Both failures above throw, so number holds a value here.
    return *number;
}

QString Text::string(JsonValue v, const Field &field)
{
    if (!v.isString())
        wrongKind(field, "a text", v);
    // For a string textForm() adds no quotes and only applies the length limit.
    return textForm(v);
}

bool Flag::flag(JsonValue v)
{
    if (v.isBool())
        return v.boolean();
    // 1 and 1.0 are true, other numbers false; a text "1" falls through to false.
    if (v.isNumber())
        return v.number() == 1.0;
    return false;
}

} // namespace panel_rules
