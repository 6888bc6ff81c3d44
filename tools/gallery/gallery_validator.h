/*
 * Returns the message of the first rule the text breaks, or a null string when it passes; empty
 * text skips the loop and gets its own message.
 */
#pragma once

#include "widgets/inputs/input_validator.h"

// The gallery's dialogs accept digits only.
class GalleryValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT

public:
    using InputValidator::InputValidator;

    QString validate(const QString &text) const override
    {
        for (const QChar c : text) {
            if (!c.isDigit())
                return QStringLiteral("Digits only");
        }
        return text.isEmpty() ? QStringLiteral("Cannot be empty") : QString();
    }
};
