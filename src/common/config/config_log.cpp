/*
 * Defines the logging category that the configuration code logs under.
 */
#include "common/config/config_log.h"

Q_LOGGING_CATEGORY(lcConfig, "tavrix.config")
