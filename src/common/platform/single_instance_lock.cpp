#include "common/platform/single_instance_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
// How often a launch looks again at a lock that a quitting instance still holds.
constexpr std::chrono::milliseconds kLookAgain{20};
} // namespace

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SingleInstanceLock::Attempt SingleInstanceLock::tryAcquire(const QString &lockFilePath)
{
    if (m_fd >= 0)
        return {Outcome::taken};
    // Close-on-exec: a child (the core, a tool) holding the descriptor would keep the
    // lock alive after this process has gone.
    const QByteArray path = QFile::encodeName(lockFilePath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return {Outcome::failed, errno};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Only a lock that is held says another instance runs.
        return {error == EWOULDBLOCK ? Outcome::heldElsewhere : Outcome::failed, error};
    }
    m_fd = fd;
    return {Outcome::taken};
}

SingleInstanceLock::Attempt SingleInstanceLock::acquireWithin(const QString &lockFilePath,
                                                              std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    Attempt attempt = tryAcquire(lockFilePath);
    while (attempt.outcome == Outcome::heldElsewhere && !deadline.hasExpired()) {
        QThread::msleep(static_cast<unsigned long>(kLookAgain.count()));
        attempt = tryAcquire(lockFilePath);
    }
    return attempt;
}

void SingleInstanceLock::acquireOrExit(const QString &lockFilePath)
{
    static SingleInstanceLock processLock;
    const Attempt attempt = processLock.tryAcquire(lockFilePath);
    if (attempt.outcome == Outcome::taken)
        return;
    std::fflush(nullptr);
    std::_Exit(attempt.outcome == Outcome::heldElsewhere ? 0 : 1);
}
