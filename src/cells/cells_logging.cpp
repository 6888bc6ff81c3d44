/*
 * Defines the logging category used by the cells' warnings about refused assignments.
 */
#include "cells/cells_logging.h"

Q_LOGGING_CATEGORY(lcCells, "tavrix.cells")
