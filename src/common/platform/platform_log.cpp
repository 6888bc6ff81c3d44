/*
 * Defines the Qt logging category that filter rules address as "tavrix.platform".
 */
#include "common/platform/platform_log.h"

Q_LOGGING_CATEGORY(lcPlatform, "tavrix.platform")
