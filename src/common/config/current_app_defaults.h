#pragma once

#include "models/app_defaults.h"

// The application's defaults of the mixed port and the keep-alive interval: those of the
// asset configuration once it has been read, else the built-in 7888 and 30. Read afresh at
// every call. The port dialog's and the keep-alive setting's reset values.
AppDefaults currentAppDefaults();
