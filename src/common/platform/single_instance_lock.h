#pragma once

#include <QString>

#include <chrono>

// An exclusive operating-system lock on one file ("Tavrix.lock" in the application's
// support directory). The lock goes with the process: however the process ends, the
// system releases it. Child processes do not inherit it.
class SingleInstanceLock {
public:
    enum class Outcome {
        taken,         // this object holds the lock now
        heldElsewhere, // another process holds it
        failed,        // the file cannot be made or opened for writing (see error)
    };
    struct Attempt {
        Outcome outcome = Outcome::failed;
        int error = 0; // errno of the failure
    };

    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // Creates the file when missing and takes the lock without waiting. Only a lock another
    // process holds is `heldElsewhere`; any other failure is `failed`.
    Attempt tryAcquire(const QString &lockFilePath);
    // True when this object now holds the lock.
    bool acquire(const QString &lockFilePath)
    {
        return tryAcquire(lockFilePath).outcome == Outcome::taken;
    }
    // Takes the lock as soon as the process holding it lets go (it is quitting), waiting no
    // longer than `limit`. Before the event loop runs: it sleeps between attempts.
    Attempt acquireWithin(const QString &lockFilePath, std::chrono::milliseconds limit);

    bool isHeld() const { return m_fd >= 0; }

    // Takes the process-wide lock, or ends this process at once: with exit code 0 when another
    // instance holds it, 1 when it cannot be taken at all. Call it before starting anything
    // else.
    static void acquireOrExit(const QString &lockFilePath);

private:
    int m_fd = -1;
};
