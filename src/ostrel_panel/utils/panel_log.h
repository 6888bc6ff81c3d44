#pragma once

#include <QLoggingCategory>

// The one logging category of the panel client. Lines name paths, sizes and outcomes;
// tokens, passwords and subscription addresses never appear in them.
Q_DECLARE_LOGGING_CATEGORY(lcPanel)
