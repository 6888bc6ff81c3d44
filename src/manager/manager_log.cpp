/*
 * Defines the logging category under which the managers write messages.
 */
#include "manager/manager_log.h"

Q_LOGGING_CATEGORY(lcManager, "tavrix.manager")
