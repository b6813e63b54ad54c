#pragma once

#include <QString>

#include <mutex>

// What remote scanning and keep-alive monitoring need of the unit list. The list lives on the
// user-interface thread and changes only there; the keep-alive worker reads it from its own
// thread, so every change of the rows and every read of them by the worker happens while
// UnitListLock() is held.
class ListedUnits {
public:
    virtual ~ListedUnits() = default;

    // Guards the rows. Held by the worker for count() and addressAt() only; the user-interface
    // thread holds it around every change of the rows.
    virtual std::mutex& UnitListLock() = 0;
    // With UnitListLock() held, from any thread.
    virtual int count() const = 0;
    // Row 1..count(), with UnitListLock() held.
    virtual QString addressAt(int row) const = 0;

    // User-interface thread only, without the lock held (they take it).
    // Whether a row's address is exactly `address`.
    virtual bool isListed(const QString& address) const = 0;
    // A unit that answered is listed (not a site member) or refreshed, as Monitored.
    virtual void refreshUnit(const QString& address, const QString& typeLabel,
                             const QString& location) = 0;
    // A failed check advances the unit's state: Monitored, NotResponding, NotMonitored, then
    // removed unless it is a site member.
    virtual void markNotResponding(const QString& address) = 0;
};
