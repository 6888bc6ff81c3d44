/*
 * Defines the lcDesktop() logging category, used by AppWindow::close() among others.
 */
#include "common/desktop/desktop_log.h"

Q_LOGGING_CATEGORY(lcDesktop, "tavrix.desktop")
