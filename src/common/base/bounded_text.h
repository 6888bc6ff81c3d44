#pragma once

#include <QString>

// Text from outside (a script's error, a server's or the core's message) as it may be logged
// or shown: a text of megabytes would hold the window while it is laid out and fill the log.
// At most `limit` characters are kept; a longer text is cut there and says how long it was.
inline constexpr qsizetype kShownTextLimit = 4096;
QString boundedText(const QString &text, qsizetype limit = kShownTextLimit);
