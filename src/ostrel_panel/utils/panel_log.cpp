/*
 * Defines the panel's logging category, which logging rules address as "tavrix.panel".
 */
#include "ostrel_panel/utils/panel_log.h"

Q_LOGGING_CATEGORY(lcPanel, "tavrix.panel")
