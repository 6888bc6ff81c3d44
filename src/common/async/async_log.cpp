/*
 * Defines the logging category that logFailure() writes its messages under.
 */
#include "common/async/async_log.h"

Q_LOGGING_CATEGORY(lcAsync, "tavrix.async")
