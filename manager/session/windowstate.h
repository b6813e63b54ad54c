#pragma once

#include <QObject>

// What every concern of the window asks about the window as a whole: its mode, the technician
// switch of the command line, which unit view is in front, and how far start-up and closing
// have come. Changes are signalled, so views and logic follow them instead of asking again.
// Touched on the user-interface thread only (the keep-alive worker has its own closing flag in
// its link).
class WindowState : public QObject {
    Q_OBJECT

public:
    // Unit configuration works on one unit at a time with the unit grid in front; multiple
    // configuration applies one set of parameters to the units selected in the unit list.
    enum class Mode { UnitConfiguration, MultipleConfiguration };
    Q_ENUM(Mode)

    using QObject::QObject;

    Mode mode() const { return m_mode; }
    bool unitConfiguration() const { return m_mode == Mode::UnitConfiguration; }
    bool multipleConfiguration() const { return m_mode == Mode::MultipleConfiguration; }
    void setMode(Mode mode);

    // "Zolk" on the command line: the technician view.
    bool technicianSwitch() const { return m_technicianSwitch; }
    void setTechnicianSwitch(bool on) { m_technicianSwitch = on; }

    // Which unit view is in front: the unit grid (true) or the unit list lbHosts.
    bool unitGridInFront() const { return m_unitGridInFront; }
    void setUnitGridInFront(bool on);

    // From creation until the local discovery after the first show (and during any local
    // discovery): a click in the unit grid selects nothing meanwhile.
    bool startupInProgress() const { return m_startupInProgress; }
    void setStartupInProgress(bool on) { m_startupInProgress = on; }
    // The first show's steps have run; later shows run the shorter ones.
    bool firstShowDone() const { return m_firstShowDone; }
    void setFirstShowDone() { m_firstShowDone = true; }

    // Set when the program starts to close; nothing new starts afterwards.
    bool closing() const { return m_closing; }
    void setClosing(bool on) { m_closing = on; }

signals:
    void modeChanged(WindowState::Mode mode);
    void unitGridInFrontChanged(bool inFront);

private:
    Mode m_mode = Mode::UnitConfiguration;
    bool m_technicianSwitch = false;
    bool m_unitGridInFront = true;
    bool m_startupInProgress = true;
    bool m_firstShowDone = false;
    bool m_closing = false;
};
