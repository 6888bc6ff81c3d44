#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QLocalServer;

// How a later launch reaches the running instance: the instance that holds the single-instance
// lock listens on a local socket of the user's beside the lock file; a launch that finds the
// lock taken asks it there to show its window, and then ends. An instance that is quitting
// says so instead, and the launch waits for it to end.
class InstanceActivation : public QObject {
    Q_OBJECT
public:
    // What the running instance answered a launch.
    enum class Answer {
        shown,    // it shows its window
        quitting, // it is on its way out
        none,     // nothing listens, or nothing answered in time
    };

    explicit InstanceActivation(QObject *parent = nullptr);
    ~InstanceActivation() override;

    // Whether this instance is on its way out: then a launch hears so and the window is not
    // asked for.
    void setQuitting(std::function<bool()> quitting) { m_quitting = std::move(quitting); }

    // The socket for a lock file: beside it, or (where that path is too long for a local
    // socket) in the user's runtime folder under a name made from the lock file's path.
    static QString socketPathFor(const QString &lockFilePath);

    // Starts listening. Only the holder of the lock calls it, so a socket file found there is
    // one a killed run left behind, and goes. False when the socket cannot be made.
    bool listen(const QString &socketPath);

    // Asks the instance listening at `socketPath` to show its window and waits up to `timeout`
    // for its answer.
    static Answer requestShow(const QString &socketPath, std::chrono::milliseconds timeout);

    // One request for the window, sent once and waited on in steps, so that a launch can look
    // at other things (the lock) while an instance that is busy for a moment has yet to
    // answer. Used before the event loop runs: the socket's own blocking waits.
    class Request {
    public:
        // Connects (waiting up to `connectLimit`) and sends the request.
        Request(const QString &socketPath, std::chrono::milliseconds connectLimit);

        // The answer, waiting for it up to `step`: nothing while the instance has not answered
        // yet; `none` when nothing listens or it hung up without an answer.
        std::optional<Answer> wait(std::chrono::milliseconds step);

    private:
        QLocalSocket m_socket;
        QByteArray m_answer;
        std::optional<Answer> m_outcome;
    };

signals:
    // Another launch asked for the window.
    void showRequested();

private:
    void serve();

    QPointer<QLocalServer> m_server;
    std::function<bool()> m_quitting;
};
