#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// Reading rules shared by every panel record. An absent or null key gives the field's
// default; a present value of the wrong kind fails the whole reading with a
// PanelFormatError, except under the lenient readings, which never fail.
namespace PanelJson {

using Json = nlohmann::ordered_json;

// The member under key, or nullptr when the value is not an object, the key is absent
// or its value is null.
const Json *member(const Json &object, const char *key);

// Fails unless value is a JSON object; what names the value in the failure message.
void requireObject(const Json &value, const QString &what);

// integer: a number cut toward zero; absent or null gives nothing.
std::optional<qint64> readInt(const Json &object, const char *key);
qint64 readInt(const Json &object, const char *key, qint64 fallback);

// text: a JSON string; absent or null gives nothing.
std::optional<QString> readText(const Json &object, const char *key);
QString readText(const Json &object, const char *key, const QString &fallback);

// text form: any value written as text; absent or null gives nothing.
std::optional<QString> readTextForm(const Json &object, const char *key);

// lenient integer: a number cut toward zero or a decimal text; anything else nothing.
std::optional<qint64> readLenientInt(const Json &object, const char *key);

// flag: true exactly for the boolean true or the number 1.
bool readFlag(const Json &object, const char *key);
bool isFlagValue(const Json &value);

// A list value gives the text form of each element; a non-empty text gives what
// textReader makes of it; anything else an empty list.
QStringList readTextList(const Json &object, const char *key,
                         QStringList (*textReader)(const QString &));

// The text form of any JSON value (strings unquoted).
QString textForm(const Json &value);

// A number cut toward zero; nothing for other kinds or numbers beyond the 64-bit range.
std::optional<qint64> truncatedNumber(const Json &value);

// A decimal integer with optional sign and blanks around it; nothing otherwise.
std::optional<qint64> parseDecimalInteger(const QString &text);

// object: the nested record read by reader, or nothing when absent or null.
template <typename Reader>
auto readObject(const Json &object, const char *key, Reader reader)
    -> std::optional<decltype(reader(object))>
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    requireObject(*value, QString::fromUtf8(key));
    return reader(*value);
}

// Every element of a list read as a record; a non-object element fails the reading.
template <typename Reader>
auto readRecordList(const Json &list, Reader reader) -> std::vector<decltype(reader(list))>
{
    std::vector<decltype(reader(list))> records;
    records.reserve(list.size());
    for (const Json &element : list) {
        requireObject(element, QStringLiteral("list element"));
        records.push_back(reader(element));
    }
    return records;
}

} // namespace PanelJson
