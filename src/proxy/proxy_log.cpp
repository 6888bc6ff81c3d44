/*
 * Defines the logging category under which the proxy code logs.
 */
#include "proxy/proxy_log.h"

Q_LOGGING_CATEGORY(lcProxy, "tavrix.proxy")
