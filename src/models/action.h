#pragma once

#include "enum/enums.h"
#include "models/json_fields.h"

#include <QByteArray>
#include <QString>

// A request to the core. `data` is a plain text, the JSON text of a parameter record, or
// null when the action takes nothing.
struct Action {
    ActionMethod method = ActionMethod::message;
    Json data;
    QString id;

    // Parameter records travel as their JSON text inside "data", so the core receives them
    // as an escaped string within the envelope.
    template <json_fields::Record R>
    static Action withParams(ActionMethod method, const R &params, QString id)
    {
        return Action{method, toJson(params).dump(), std::move(id)};
    }

    bool operator==(const Action &) const = default;
    QString toString() const;
    // The text of toJson(*this).dump(), written without building the tree: every request to
    // the core goes through here.
    QByteArray toJsonText() const;
};

Json toJson(const Action &action);
