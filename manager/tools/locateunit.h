#pragma once

#include "manager/platform/sequencescope.h"
#include "manager/session/operationgate.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class Tf_locateunit;
namespace vtx {
class Dialogs;
}

// Locate Device: brings one unit, given by its address, into view. A listed unit's row is
// selected (which reads it); any other address is asked with local discovery's identification
// query, and a unit that answers within two seconds is listed like a discovered one. The
// address typed is kept for the whole run, blanks and all; only the test for an empty address
// trims it.
class LocateUnit : public QObject {
    Q_OBJECT

public:
    static constexpr int kAnswerWaitMs = 2000;
    static QString notFoundText() { return QStringLiteral("Could not locate device."); }

    struct Context {
        vtx::Dialogs& dialogs;
        OperationGate& gate;
        // The main window: the dialog is its child.
        QWidget& window;
        // Whether the unit list holds the address exactly as given.
        std::function<bool(const QString& address)> isListed;
        // Selects the listed unit's row in the unit grid, as a click on it does (the unit is read);
        // a seed filter that hides the unit is cleared first.
        std::function<void(const QString& address)> selectListed;
        // Sends the identification query of local discovery to the address.
        std::function<void(const QString& address)> identify;
    };

    explicit LocateUnit(Context context, QObject* parent = nullptr);
    ~LocateUnit() override;

    // b_Locate and LocateDevice1 (while b_Locate is enabled): the window, shown until Close.
    void b_LocateClick();
    const QString& lastAddress() const { return m_lastAddress; }
    // The window while it is open (tests).
    Tf_locateunit* window() const { return m_dialog.get(); }

private:
    [[nodiscard]] QCoro::Task<> showWindow();
    [[nodiscard]] QCoro::Task<> b_locateClick(QString address);

    Context m_c;
    QString m_lastAddress;
    std::unique_ptr<Tf_locateunit> m_dialog;
    // Declared last: it goes first and ends the window's sequence.
    vtx::SequenceScope m_sequences;
};
