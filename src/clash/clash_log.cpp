/*
 * Defines the logging category the socket transport and message hub use.
 */
#include "clash/clash_log.h"

Q_LOGGING_CATEGORY(lcClash, "tavrix.clash")
