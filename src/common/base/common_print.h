#pragma once

#include <QLoggingCategory>
#include <QString>

#include <functional>

// The application's log. Every line goes to standard output with the "[APP] " prefix; once
// the controller exists it also installs a sink that appends the line to the in-app log list.
// Lines written before that are not kept for later.
//
// Each library logs under its own category ("tavrix.net", "tavrix.clash", ...), either with
// log(category, text) or with Qt's qCInfo/qCWarning once installMessageHandler() ran: both
// end up here as the same "[APP] " line. A category switched off by the logging rules
// (QT_LOGGING_RULES) writes nothing.
class CommonPrint {
public:
    using Sink = std::function<void(const QString &line)>;

    // Safe from any thread; the sink always runs on the application's main thread.
    static void log(const QLoggingCategory &category, const QString &text);
    // Under the application's own category, "tavrix.app".
    static void log(const QString &text);

    // The controller sets this when it is ready and clears it (empty sink) when it goes.
    static void setSink(Sink sink);

    // Makes Qt's messages of our categories ("tavrix.*") lines of this log; messages of other
    // categories keep going where they went before. The application installs it first thing.
    static void installMessageHandler();

    static QString prefixed(const QString &text) { return QStringLiteral("[APP] ") + text; }
};

Q_DECLARE_LOGGING_CATEGORY(lcApp)
