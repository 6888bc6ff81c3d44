#pragma once

#include "widgets/inputs/input_validator.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

// Checks a node exclusion filter: a blank text switches the exclusion off and is fine;
// anything else must compile, trimmed, as a pattern of the core's dialect (no look-around,
// no back-references). The error reads "Please check the format: " and the engine's message.
class NodeExcludeValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit NodeExcludeValidator(QObject *parent = nullptr);

    // Nothing when the text is acceptable, else the error text.
    static std::optional<QString> validateRegex(const std::optional<QString> &text);

    QString validate(const QString &text) const override;
};
