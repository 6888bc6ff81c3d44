/*
 * Defines the lcNet logging category, whose output Qt's filter rules can switch by name.
 */
#include "common/net/net_log.h"

Q_LOGGING_CATEGORY(lcNet, "tavrix.net")
