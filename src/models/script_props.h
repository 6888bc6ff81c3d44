#pragma once

#include "models/record/record_header.h"

#include <QByteArray>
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

    // Larger files, whether picked or downloaded, are no scripts anyone writes.
    static constexpr qint64 kMaxFileBytes = 8 << 20;

    bool operator==(const Script &) const = default;
    // The string form gives the content's length, not the text.
    QString toString() const;

    // A new script with a fresh random UUID as its id.
    static Script create(const QString &label, const QString &content,
                         const std::optional<QString> &url = std::nullopt);

    // Script text is UTF-8: the text of `bytes`, nothing when they are not valid UTF-8.
    static std::optional<QString> decodeText(const QByteArray &bytes);
    // Scripts are code the application runs, so they are downloaded only over https.
    static bool isDownloadUrl(const QString &url);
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

    // The same with the script of the same id replaced, or appended; the choice stays.
    ScriptProps withScript(const Script &script) const;
    // The same without the first script of that label; removing the chosen one leaves none
    // chosen.
    ScriptProps withoutLabel(const QString &label) const;
    // The same with the script chosen; choosing the chosen one again leaves none chosen.
    ScriptProps choosing(const QString &id) const;
    bool hasLabel(const QString &label) const;
};

TAVRIX_RECORD_JSON(ScriptProps);
