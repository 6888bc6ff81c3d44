/*
 * Defines the logging category for the settings code's messages.
 */
#include "views/settings/settings_logging.h"

Q_LOGGING_CATEGORY(lcSettings, "tavrix.settings")
