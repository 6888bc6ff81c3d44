#pragma once

#include "widgets/inputs/input_validator.h"

// The address typed in the script editor's import dialog.
class ScriptUrlValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ScriptUrlValidator(QObject *parent = nullptr);

    QString validate(const QString &text) const override;
};
