/*
 * Defines the logging category that provider code writes to as "tavrix.providers".
 */
#include "providers/providers_logging.h"

Q_LOGGING_CATEGORY(lcProviders, "tavrix.providers")
