#pragma once

#include "manager/main/mainstate.h"
#include "manager/platform/sequencescope.h"
#include "manager/platform/trayicon.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

class QAbstractButton;
class UnitGrid;

// "Hide to tray" and the restore by a click on the tray icon. Only in unit configuration mode;
// where the desktop has no tray the window is minimised instead.
class HideToTray : public QObject {
    Q_OBJECT

public:
    static QString trayHint();

    // `window` is the main window, `unitGrid` its unit grid AliGrid and `hideButton` b_hide;
    // all of them, `state` and `tray` must outlive this object.
    HideToTray(MainState& state, QWidget& window, UnitGrid& unitGrid,
               QAbstractButton& hideButton, vtx::TrayIcon& tray, QObject* parent = nullptr);

    // The selection action of the unit view in front, which reads the selected unit again.
    std::function<void()> selectionAction;

    void b_hideClick();
    // Shows the window again, reads the remembered unit again and keeps b_hide off while the
    // window settles (500 ms); the event loop runs meanwhile.
    void restore();

private:
    [[nodiscard]] QCoro::Task<> restoreTask();

    MainState& m_state;
    QWidget& m_window;
    UnitGrid& m_unitGrid;
    QAbstractButton& m_hideButton;
    vtx::TrayIcon& m_tray;
    // Ended first with this object: a restore under way stops touching the window.
    vtx::SequenceScope m_sequences;
};
