#pragma once

#include "manager/main/applying/applycollector.h"
#include "manager/main/applying/unitwritecontext.h"
#include "manager/session/operationgate.h"
#include "manager/snmp/setbindings.h"

#include <QObject>

#include <qcoro/qcorotask.h>

// The Apply button: checks the communities and the preferred AP, collects every changed
// parameter in the apply table's order, writes them to the current unit in one SetRequest,
// waits for its acknowledgment, resets the unit and reads it again; in multiple configuration
// it hands the collection to the multiple-configuration window instead.
class UnitApply : public QObject {
    Q_OBJECT

public:
    static constexpr int kResetTickMs = 650;

    static QString selectDevicesText();
    static QString sameCommunityText();
    static QString preferredApText();
    static QString snmpErrorText();
    static QString noAcknowledgmentText();
    static QString tryingToResetText();
    static QString resettingText();

    // Every reference of `context` must outlive this object.
    explicit UnitApply(UnitWriteContext context, QObject* parent = nullptr);

    void ButtonApplyClick() { m_c.gate.start(ButtonApplyClickTask()); }
    [[nodiscard]] QCoro::Task<> ButtonApplyClickTask();

private:
    // The message of a refused input, or nothing.
    QString refusedInput() const;
    [[nodiscard]] QCoro::Task<> applyToUnit(OperationGate::Run& run,
                                            QList<SetBinding> bindings);
    [[nodiscard]] QCoro::Task<> handOff(OperationGate::Run& run, QStringList devices,
                                        ApplyChanges collected);
    void setApplyEnabled(bool on);

    UnitWriteContext m_c;
    ApplyCollector m_collector;
};
