#pragma once

#include "enum/enums.h"
#include "models/record_string.h"

#include <QString>

#include <optional>

// Name of a result's data type in its string form.
template <typename T> struct ResultDataName {
    static constexpr const char *value = "dynamic";
};
template <> struct ResultDataName<QString> {
    static constexpr const char *value = "String";
};
template <> struct ResultDataName<bool> {
    static constexpr const char *value = "bool";
};
template <> struct ResultDataName<int> {
    static constexpr const char *value = "int";
};

// The outcome of an operation that reports failure as a value: success with optional data,
// or an error with a message. Its type uses the codes of a core reply (0 and -1).
template <typename T> struct Result {
    std::optional<T> data;
    ResultType type = ResultType::success;
    QString message;

    static Result success(std::optional<T> data = std::nullopt)
    {
        return Result{std::move(data), ResultType::success, {}};
    }
    static Result error(QString message)
    {
        return Result{std::nullopt, ResultType::error, std::move(message)};
    }

    bool isSuccess() const { return type == ResultType::success; }
    bool isError() const { return type == ResultType::error; }

    bool operator==(const Result &) const = default;

    QString toString() const
    {
        const QString name =
            QStringLiteral("Result<") + QLatin1String(ResultDataName<T>::value) + QLatin1Char('>');
        return RecordString(name.toLatin1().constData())
            .field("data", data)
            .field("type", type)
            .field("message", message)
            .str();
    }
};
