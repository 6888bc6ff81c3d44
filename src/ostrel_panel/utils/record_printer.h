/*
 * Collects label and value pairs in call order and joins them into one line of text. field() and
 * hidden() append to the same list and return the printer, so calls can be chained; toString()
 * reads that list without clearing it. print() picks the form from the static type and calls
 * itself for what an optional or a vector holds, so nested values work too.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <concepts>
#include <optional>
#include <type_traits>
#include <vector>

// Builds the "Name(field: value, ...)" text form of a panel record.
class RecordPrinter {
public:
    explicit RecordPrinter(const char *name)
        : m_name(QString::fromUtf8(name))
    {
    }

    template <typename T> RecordPrinter &field(const char *name, const T &value)
    {
        m_fields.append(QString::fromUtf8(name) + QStringLiteral(": ") + print(value));
        return *this;
    }

    // A secret is printed only as present or absent.
    RecordPrinter &hidden(const char *name, bool present)
    {
        m_fields.append(QString::fromUtf8(name) + QStringLiteral(": ") +
                        (present ? QStringLiteral("<hidden>") : QStringLiteral("null")));
        return *this;
    }

    QString toString() const { return m_name + u'(' + m_fields.join(QStringLiteral(", ")) + u')'; }

    template <typename T> static QString print(const T &value)
    {
        // The order of the tests matters: bool is also an arithmetic type, so it comes first and
        // prints as true rather than 1. A type that no branch takes has to be an optional or a
        // vector, otherwise the call does not compile.
        if constexpr (std::is_same_v<T, QString>)
            return value;
        else if constexpr (std::is_same_v<T, bool>)
            return value ? QStringLiteral("true") : QStringLiteral("false");
        else if constexpr (std::is_arithmetic_v<T>)
            return QString::number(value);
        else if constexpr (std::is_same_v<T, QStringList>)
            return u'[' + value.join(QStringLiteral(", ")) + u']';
        else if constexpr (std::is_same_v<T, nlohmann::ordered_json>)
            return QString::fromStdString(value.dump());
        else if constexpr (requires { value.toString(); })
            return value.toString();
        else
            return printContainer(value);
    }

private:
    template <typename T> static QString printContainer(const std::optional<T> &value)
    {
        return value ? print(*value) : QStringLiteral("null");
    }

    template <typename T> static QString printContainer(const std::vector<T> &values)
    {
        // The numbers 1 and 2 give "[1, 2]"; an empty vector gives "[]".
        QStringList parts;
        for (const T &value : values)
            parts.append(print(value));
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }

    QString m_name;
    QStringList m_fields;
};
