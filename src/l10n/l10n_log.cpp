/*
 * Defines the logging category for the warnings of the localisation code.
 */
#include "l10n/l10n_log.h"

Q_LOGGING_CATEGORY(lcL10n, "tavrix.l10n")
