#pragma once

#include <QLoggingCategory>

// The logging category of this library; CommonPrint writes it to the application's log.
Q_DECLARE_LOGGING_CATEGORY(lcPlugins)
