/*
 * Defines the logging category under which the profile code writes its messages.
 */
#include "common/profiles/profiles_log.h"

Q_LOGGING_CATEGORY(lcProfiles, "tavrix.profiles")
