#pragma once

#include <QString>

// The checks of the login form, run when the login button is pressed. Each gives the
// message shown under its field, or an empty text when the field is fine.
namespace LoginRules {
QString emailError(const QString &email);
// Counted in UTF-16 code units and not trimmed: six spaces are a password.
QString passwordError(const QString &password);
} // namespace LoginRules
