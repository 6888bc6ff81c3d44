#pragma once

#include "enum/enums.h"
#include "models/record/codec.h"
#include "models/record/record_header.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// A request to the core. `data` is a plain text, the JSON text of a parameter record, or
// null when the action takes nothing. (The implicit destructor is noexcept; clang-tidy counts
// the allocation inside the JSON value's destructor against it.)
struct Action { // NOLINT(bugprone-exception-escape)
    ActionMethod method = ActionMethod::message;
    Json data;
    QString id;

    // Parameter records travel as their JSON text inside "data", so the core receives them
    // as an escaped string within the envelope.
    template <record::Record R>
    static Action withParams(ActionMethod method, const R &params, QString id)
    {
        return Action{method, record::toJsonText(params), std::move(id)};
    }

    bool operator==(const Action &) const = default;
    QString toString() const;
    // The text of toJson(*this).dump(), written without building a tree: every request to the
    // core goes through here.
    QByteArray toJsonText() const;
};

TAVRIX_RECORD_JSON(Action);
