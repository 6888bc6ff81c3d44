#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Command-line settings of the demo panel, including the switches that make it misbehave
// on purpose for manual and automated tests.
struct DemoOptions {
    quint16 port = 18480;
    QString email = QStringLiteral("demo@tavrix.local");
    QString password = QStringLiteral("tavrix-demo");
    // The macOS version the update route announces.
    QString appVersion = QStringLiteral("0.1.0");
    // How long a paid order stays "opening" before it completes.
    int openDelayMs = 3000;
    // How long a request may take from its first byte to its last.
    int requestTimeMs = 5000;
    // Ports on 127.0.0.1 of the demo nodes, in their order, where a run gives its own (the
    // others keep theirs): delay tests then reach listeners the run started.
    QList<quint16> nodePorts;
    // The subscription served instead of the built-in one (a file read once at start).
    QByteArray subscription;

    // Test switches. They apply to the API routes, or only to paths under scope.
    int delayMs = 0;
    int forcedStatus = 0; // 401 or 403
    bool errorEnvelope = false;
    bool wrongKinds = false;
    bool dropConnections = false;
    // The request is carried out, then the connection closes without the answer.
    bool loseReplies = false;
    QString scope;

    bool switchesApplyTo(const QString &path) const;
};

// Parses the arguments; on a usage error prints it and gives nothing.
std::optional<DemoOptions> parseDemoOptions(const QStringList &arguments);
