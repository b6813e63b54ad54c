#pragma once

#include "manager/session/listedunits.h"

class UnitListModel;

// The unit list model as remote scanning and keep-alive monitoring see it. A failed check
// advances a unit Monitored -> NotResponding -> NotMonitored; at the next one it leaves the list
// unless it is a member of the open site.
class ModelListedUnits : public ListedUnits {
public:
    // `model` must outlive this object.
    explicit ModelListedUnits(UnitListModel& model) : m_model(model) {}

    std::mutex& UnitListLock() override;
    int count() const override;
    QString addressAt(int row) const override;
    bool isListed(const QString& address) const override;
    void refreshUnit(const QString& address, const QString& typeLabel,
                     const QString& location) override;
    void markNotResponding(const QString& address) override;

private:
    UnitListModel& m_model;
};
