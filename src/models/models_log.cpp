#include "models/models_log.h"

Q_LOGGING_CATEGORY(lcModels, "tavrix.models")
