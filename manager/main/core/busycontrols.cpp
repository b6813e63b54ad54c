/*
 * Sets or clears the busy cursor on the watched controls whenever the gate's running operation
 * changes, and lets callers ask whether a control shows it. Controls are held through QPointer, so
 * one destroyed meanwhile is skipped.
 */
#include "manager/main/core/busycontrols.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QWidget>

namespace {

// A list's clicks land on its viewport, which has a cursor of its own.
QWidget* clickTarget(QWidget* control) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        return area->viewport();
    return control;
}

} // namespace

BusyControls::BusyControls(OperationGate& gate, const QList<Entry>& controls, QObject* parent)
    : QObject(parent) {
    for (const Entry& entry : controls)
        m_controls.append({entry.control, entry.starts});
    connect(&gate, &OperationGate::runningChanged, this, &BusyControls::show);
    // Applied once at construction, so an operation already running shows at once.
    show(gate.running());
}

bool BusyControls::showsBusy(const QWidget& control) {
    const QWidget* target = clickTarget(const_cast<QWidget*>(&control));
    // WA_SetCursor tells a cursor set on the target itself from one inherited from a parent.
    return target->testAttribute(Qt::WA_SetCursor) && target->cursor().shape() == Qt::BusyCursor;
}

void BusyControls::show(OperationGate::Operation running) {
    for (const Watched& watched : std::as_const(m_controls)) {
        if (!watched.control)
            continue;
        QWidget* target = clickTarget(watched.control);
        // With nothing running, every control is cleared. Otherwise only the controls whose start
        // the gate would ignore get the cursor, for example Apply during a read, while a discovery
        // allowed meanwhile keeps its own.
        const bool ignored =
            running != OperationGate::Operation::None &&
            OperationGate::meanwhile(watched.starts, running) == OperationGate::Meanwhile::Ignored;
        if (ignored)
            target->setCursor(Qt::BusyCursor);
        else
            target->unsetCursor();
    }
}
