/*
 * Defines the logging category that filter rules address as "tavrix.coreconfig".
 */
#include "core_config/core_config_log.h"

Q_LOGGING_CATEGORY(lcCoreConfig, "tavrix.coreconfig")
