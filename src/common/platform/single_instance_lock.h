#pragma once

#include <QString>

// An exclusive operating-system lock on one file ("Tavrix.lock" in the application's
// support directory). The lock goes with the process: however the process ends, the
// system releases it. Child processes do not inherit it.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // Creates the file when missing and takes the lock without waiting. True when this
    // object now holds it; false when another process does or the file cannot be opened.
    bool acquire(const QString &lockFilePath);

    bool isHeld() const { return m_fd >= 0; }

    // Takes the process-wide lock, or ends this process at once with exit code 0 when
    // another instance holds it. Call it before starting anything else.
    static void acquireOrExit(const QString &lockFilePath);

private:
    int m_fd = -1;
};
