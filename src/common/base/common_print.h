#pragma once

#include <QString>

#include <functional>

// The application's log call. Every line goes to standard output with the "[APP] "
// prefix; once the controller exists it also installs a sink that appends the line to
// the in-app log list. Lines written before that are not kept for later.
class CommonPrint {
public:
    using Sink = std::function<void(const QString &line)>;

    // Safe from any thread; the sink always runs on the application's main thread.
    static void log(const QString &text);

    // The controller sets this when it is ready and clears it (empty sink) when it goes.
    static void setSink(Sink sink);

    static QString prefixed(const QString &text) { return QStringLiteral("[APP] ") + text; }
};
