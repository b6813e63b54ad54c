/*
 * Holds window-wide flags; the mode and grid setters emit only on a real change, never for
 * repeats.
 */
#include "manager/session/windowstate.h"

void WindowState::setMode(Mode mode) {
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged(mode);
}

void WindowState::setUnitGridInFront(bool on) {
    if (m_unitGridInFront == on)
        return;
    m_unitGridInFront = on;
    emit unitGridInFrontChanged(on);
}
