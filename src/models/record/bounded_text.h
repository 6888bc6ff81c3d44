#pragma once

#include <QString>

// Text from outside (a server's or the core's message, a script's error, a panel record's
// field) as the interface may show it: a text of megabytes would hold the window for minutes
// while it is laid out. At most `limit` characters are kept; a longer text is cut there and
// says how long it was. Messages (errors, notices, dialogs, log lines) are held to
// kShownTextLimit; the fields of records a server sends (names, ticket messages, plan
// descriptions), which are longer by nature and never near it, to kOutsideTextLimit.
inline constexpr qsizetype kShownTextLimit = 4096;
inline constexpr qsizetype kOutsideTextLimit = 65536;
QString boundedText(const QString &text, qsizetype limit = kShownTextLimit);
