/*
 * Defines the logging category that the state code writes to.
 */
#include "state/state_logging.h"

Q_LOGGING_CATEGORY(lcState, "tavrix.state")
