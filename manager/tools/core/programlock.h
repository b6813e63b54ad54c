#pragma once

#include <QString>

// Whether the firmware-upgrade program runs: while it runs it holds an exclusive advisory lock
// (flock) on its own executable, which the manager tests without waiting.
class ProgramLock {
public:
    ProgramLock() = default;
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;
    ~ProgramLock();

    // Takes the lock on `path` for as long as this object lives; false when another process
    // holds it or the file cannot be opened.
    bool lock(const QString& path);

    // True when `path` exists and another process holds its lock. A file that cannot be opened
    // is not in use: starting it fails on its own.
    static bool inUse(const QString& path);

private:
    int m_fd = -1;
};
