/*
 * Defines the logging category that plug-in code writes to as "tavrix.plugins".
 */
#include "plugins/plugins_log.h"

Q_LOGGING_CATEGORY(lcPlugins, "tavrix.plugins")
