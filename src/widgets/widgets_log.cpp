/*
 * Defines the logging category whose output filter rules select as "tavrix.widgets".
 */
#include "widgets/widgets_log.h"

Q_LOGGING_CATEGORY(lcWidgets, "tavrix.widgets")
