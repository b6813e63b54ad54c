#pragma once

#include "manager/session/listedunits.h"

#include <QStringList>

#include <mutex>

// A unit list for the scan and keep-alive tests: rows of addresses, every change and every
// read under its lock, and a record of what the scan and the worker did to it.
class FakeListedUnits : public ListedUnits {
public:
    std::mutex& UnitListLock() override { return m_lock; }
    int count() const override { return int(m_rows.size()); }
    QString addressAt(int row) const override { return m_rows.value(row - 1); }

    bool isListed(const QString& address) const override {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_rows.contains(address);
    }
    void refreshUnit(const QString& address, const QString& typeLabel,
                     const QString& location) override {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (!m_rows.contains(address))
            m_rows << address;
        m_events << QStringLiteral("refresh %1 %2 %3").arg(address, typeLabel, location);
    }
    void markNotResponding(const QString& address) override {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_events << QStringLiteral("mark %1").arg(address);
    }

    void setRows(const QStringList& rows) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_rows = rows;
    }
    QStringList events() const {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_events;
    }

private:
    mutable std::mutex m_lock;
    QStringList m_rows;
    QStringList m_events;
};
