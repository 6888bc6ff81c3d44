#pragma once

#include "models/record/record_header.h"

#include <QString>

#include <optional>
#include <vector>

// A user script: JavaScript whose function `main` takes the core configuration and returns
// it changed.
struct Script {
    QString id;
    QString label;
    QString content;
    std::optional<QString> url; // where it was imported from

    bool operator==(const Script &) const = default;
    // The string form gives the content's length, not the text.
    QString toString() const;

    // A new script with a fresh random UUID as its id.
    static Script create(const QString &label, const QString &content,
                         const std::optional<QString> &url = std::nullopt);
};

TAVRIX_RECORD_JSON(Script);

// The user's scripts and the selected one (none selected: no script runs).
struct ScriptProps {
    std::optional<QString> currentId;
    std::vector<Script> scripts;

    bool operator==(const ScriptProps &) const = default;
    QString toString() const;

    // The first script whose id is `currentId`.
    const Script *currentScript() const;
};

TAVRIX_RECORD_JSON(ScriptProps);
