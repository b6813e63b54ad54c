#pragma once

#include "manager/main/mainstate.h"
#include "manager/main/viewlogic/namedcontrols.h"
#include "manager/platform/trayicon.h"

#include <QObject>

#include <functional>

// "Hide to tray" and the restore by a click on the tray icon. Only in unit configuration mode;
// where the desktop has no tray the window is minimised instead.
class HideToTray : public QObject {
    Q_OBJECT

public:
    static QString trayHint();

    HideToTray(MainState& state, const NamedControls& controls, vtx::TrayIcon& tray,
               QObject* parent = nullptr);

    // The selection action of the unit view in front, which reads the selected unit again.
    std::function<void()> selectionAction;

    void b_hideClick();
    void restore();

private:
    MainState& m_state;
    const NamedControls& m_controls;
    vtx::TrayIcon& m_tray;
};
