/*
 * Defines the logging category lcModels, which filter rules address as tavrix.models.
 */
#include "models/models_logging.h"

Q_LOGGING_CATEGORY(lcModels, "tavrix.models")
