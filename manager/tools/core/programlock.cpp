/*
 * Implements the program lock with flock on a read-only descriptor. lock() keeps the descriptor,
 * and with it the lock, until the object is destroyed, while inUse() takes a probe lock and at
 * once drops it to learn whether another holder exists.
 */
#include "manager/tools/core/programlock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int openForLock(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

bool takeLock(int fd) {
    int result;
    // LOCK_NB makes a held lock fail with EWOULDBLOCK instead of waiting; only a call interrupted
    // by a signal is tried again.
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

ProgramLock::~ProgramLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProgramLock::lock(const QString& path) {
    // A lock this object already holds counts as success without opening the file again.
    if (m_fd >= 0)
        return true;
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    if (!takeLock(fd)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool ProgramLock::inUse(const QString& path) {
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    const bool free = takeLock(fd);
    // Any failure other than EWOULDBLOCK is reported as not in use.
    const bool held = !free && errno == EWOULDBLOCK;
    // Closing drops the lock taken for the test.
    ::close(fd);
    return held;
}
