#pragma once

#include <QString>

// What a launch that cannot start shows before it ends: a dialog titled with the application's
// name, in front of the user until they close it. A quit the system asks for (SIGTERM) closes
// it as well.
class StartProblem {
public:
    static void show(const QString &title, const QString &text);
};
