/*
 * Builds a record's log text in one growing string: the constructor writes the name and opening
 * parenthesis, field() and text() append members, and str() supplies the closing one. The value's
 * type picks a format overload at compile time. Optionals, lists and maps format their contents
 * through the same overloads, so they can nest.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <type_traits>
#include <vector>

// Builds the "Name(field: value, ...)" string form of records, for logs and debugging.
// Values of other types give their text through a `recordText(value)` found next to the type.
class RecordString {
public:
    explicit RecordString(const char *name)
        : m_text(QString::fromLatin1(name) + QLatin1Char('('))
    {
    }

    template <typename T> RecordString &field(const char *name, const T &value)
    {
        return text(name, format(value));
    }
    // A field whose text is already made.
    RecordString &text(const char *name, const QString &text)
    {
        // The count is tested before it grows, so only the first field goes without a comma: a = 1
        // and b = 2 in R give "R(a: 1, b: 2)".
        if (m_fields++ > 0)
            m_text += QStringLiteral(", ");
        m_text += QLatin1String(name) + QStringLiteral(": ") + text;
        return *this;
    }

    // The parenthesis goes on a copy, so the builder can still take fields after this call.
    QString str() const { return m_text + QLatin1Char(')'); }

    static QString format(const QString &v) { return v; }
    // Without this overload a C string would convert to bool and print as "true".
    static QString format(const char *v) { return QString::fromUtf8(v); }
    static QString format(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    // Six significant digits, the default of QString::number: 1234567.0 shows as 1.23457e+06.
    static QString format(double v) { return QString::number(v); }
    static QString format(const nlohmann::ordered_json &v);

    template <typename T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)static QString format(T v)
    {
        return QString::number(v);
    }

    // A type with both toString() and recordText() is left to the overload below; without the
    // exclusion the call would be ambiguous.
    template <typename R>
    requires requires(const R &r)
    {
        {
            r.toString()
            } -> std::convertible_to<QString>;
    } &&(!requires(const R &r) { recordText(r); }) static QString format(const R &v)
    {
        return v.toString();
    }

    template <typename T>
    requires requires(const T &v)
    {
        {
            recordText(v)
            } -> std::convertible_to<QString>;
    }
    static QString format(const T &v) { return recordText(v); }

    template <typename T> static QString format(const std::optional<T> &v)
    {
        return v ? format(*v) : QStringLiteral("null");
    }

    // Also the last step of formatList. Being no template, it is preferred to the QList overload,
    // which would send the joined parts back to formatList without end.
    static QString format(const QStringList &v)
    {
        return QLatin1Char('[') + v.join(QStringLiteral(", ")) + QLatin1Char(']');
    }

    template <typename T> static QString format(const std::vector<T> &v) { return formatList(v); }
    template <typename T> static QString format(const QList<T> &v) { return formatList(v); }

    template <typename K, typename V> static QString format(const std::map<K, V> &v)
    {
        QStringList parts;
        for (const auto &[key, value] : v)
            parts << format(key) + QStringLiteral(": ") + format(value);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }

private:
    template <typename List> static QString formatList(const List &v)
    {
        QStringList parts;
        for (const auto &item : v)
            parts << format(item);
        return format(parts);
    }

    QString m_text;
    int m_fields = 0;
};
