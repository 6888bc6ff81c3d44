#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

namespace pelmo {

// Measures how long a TCP connection to a server takes, in milliseconds; -1 when it fails or
// does not complete within the time-out. Deletes itself once it has reported.
class DelayProbe : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(int delayMs)>;

    static void start(const std::string &host, int port, int timeoutMs, Done done, QObject *parent);

private:
    DelayProbe(Done done, QObject *parent);
    void finish(int delayMs);

    Done m_done;
    // Its own, stopped when it reports: a large health check keeps only the timers of the
    // tests that run.
    QTimer m_timeout;
    bool m_finished = false;
};

} // namespace pelmo
