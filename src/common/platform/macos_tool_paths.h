#pragma once

#include <QHash>
#include <QString>

// Where the macOS command-line tools live. On macOS these are the system's own tools;
// elsewhere they are the stand-ins built beside the application, which keep their
// state in a file under the application's home directory.
struct MacosToolPaths {
    QString networksetup;
    QString route;
    QString osascript;
    QString stat;

    bool operator==(const MacosToolPaths &) const = default;

    // The paths chosen for this platform when the application was built.
    static MacosToolPaths platformDefault();

    // The variable through which the stand-ins learn the application's home directory.
    static QString standInHomeVariable() { return QStringLiteral("TAVRIX_HOME"); }

    // Extra environment for the processes that run these tools: empty on macOS, the
    // home directory for the stand-ins elsewhere.
    static QHash<QString, QString> environmentFor(const QString &homeDirPath);
};
