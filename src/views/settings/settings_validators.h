#pragma once

#include "widgets/inputs/input_validator.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

// The checks of the settings dialogs. Each message is made from the field's label in the
// language of the moment.

// A whole number that fits the stored field: blanks around it and a sign are allowed.
std::optional<int> parseWholeNumber(const QString &text);

// The keep-alive interval: "Interval cannot be empty", "Interval must be a number".
class KeepAliveValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT
public:
    using InputValidator::InputValidator;
    QString validate(const QString &text) const override;
};

// A custom test URL: not empty, and starting with "http://", "https://" or "ftp://".
class TestUrlValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT
public:
    using InputValidator::InputValidator;
    QString validate(const QString &text) const override;
};

// The control secret: anything but the empty text, blanks included.
class SecretValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT
public:
    using InputValidator::InputValidator;
    QString validate(const QString &text) const override;
};

// The profiles' update interval in whole hours, at least 1.
class IntervalValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT
public:
    using InputValidator::InputValidator;
    QString validate(const QString &text) const override;
};

// Smart auto-stop's networks: empty, or at most two IPv4 addresses or CIDR blocks.
class NetworkMatchValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT
public:
    using InputValidator::InputValidator;
    QString validate(const QString &text) const override;
};
