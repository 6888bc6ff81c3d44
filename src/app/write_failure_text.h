#pragma once

#include "common/base/atomic_file.h"

#include <QString>

// What the user is told, in their language, when a file of the application's could not be
// written: the disk is full, or the folder cannot be written (and which one).
QString writeFailureText(WriteFailure kind, const QString &folder);
