#pragma once

// The string form of records, with the application's enumerations and date-times.
#include "models/record/record_string.h"
#include "models/record_codecs.h"
