#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QLocalServer;

// How a later launch reaches the running instance: the instance that holds the single-instance
// lock listens on a local socket of the user's beside the lock file; a launch that finds the
// lock taken asks it there to show its window, and then ends.
class InstanceActivation : public QObject {
    Q_OBJECT
public:
    explicit InstanceActivation(QObject *parent = nullptr);
    ~InstanceActivation() override;

    // The socket for a lock file: beside it, or (where that path is too long for a local
    // socket) in the user's runtime folder under a name made from the lock file's path.
    static QString socketPathFor(const QString &lockFilePath);

    // Starts listening. Only the holder of the lock calls it, so a socket file found there is
    // one a killed run left behind, and goes. False when the socket cannot be made.
    bool listen(const QString &socketPath);

    // Asks the instance listening at `socketPath` to show its window and waits up to `timeout`
    // for it to take the request. False when nothing listens or nothing answered in time.
    static bool requestShow(const QString &socketPath, std::chrono::milliseconds timeout);

signals:
    // Another launch asked for the window.
    void showRequested();

private:
    void serve();

    QPointer<QLocalServer> m_server;
};
