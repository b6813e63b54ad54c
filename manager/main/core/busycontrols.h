#pragma once

#include "manager/session/operationgate.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// While an operation runs, every control whose own operation it would ignore shows the busy
// cursor, so that a click that cannot act does not pass for one that was lost; the controls of
// what may run meanwhile (a discovery or Locate during a read) keep theirs. The controls' own
// enabled states are left to the classes that own them.
class BusyControls : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QWidget* control;
        OperationGate::Operation starts; // what a click on the control asks the gate for
    };

    BusyControls(OperationGate& gate, const QList<Entry>& controls, QObject* parent = nullptr);

    // Whether `control` shows that it cannot act now.
    static bool showsBusy(const QWidget& control);

private:
    void show(OperationGate::Operation running);

    struct Watched {
        QPointer<QWidget> control;
        OperationGate::Operation starts;
    };
    QList<Watched> m_controls;
};
