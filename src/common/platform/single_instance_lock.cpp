#include "common/platform/single_instance_lock.h"

#include <QFile>

#include <sys/file.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SingleInstanceLock::acquire(const QString &lockFilePath)
{
    if (m_fd >= 0)
        return true;
    // Close-on-exec: a child (the core, a tool) holding the descriptor would keep the
    // lock alive after this process has gone.
    const QByteArray path = QFile::encodeName(lockFilePath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void SingleInstanceLock::acquireOrExit(const QString &lockFilePath)
{
    static SingleInstanceLock processLock;
    if (processLock.acquire(lockFilePath))
        return;
    std::fflush(nullptr);
    std::_Exit(0);
}
