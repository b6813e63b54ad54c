/*
 * Holds the references the read steps share and the unit commands a failed read leaves usable.
 * lockAsInvalid adds commands to that list without duplicates, lockAfterFailure enables them again
 * after the view is made read-only, and reset empties the list.
 */
#include "manager/main/reading/readsession.h"

#include "manager/main/mainstate.h"
#include "manager/platform/dialogs.h"
#include "manager/session/windowservices.h"

ReadSession::ReadSession(MainState& mainState, const MainView& mainView,
                         const MibControls& mibControls, vtx::Dialogs& dialogBoxes,
                         WindowServices& windowServices)
    : state(mainState), unit(mainState.unit), ui(mainView), controls(mibControls),
      dialogs(dialogBoxes), services(windowServices),
      notice(mainState, dialogBoxes, mainView.window) {}

void ReadSession::lockAsInvalid(std::initializer_list<QWidget*> commands) {
    services.setEditable(false);
    for (QWidget* command : commands) {
        // Enabled after setEditable(false), so these commands stay usable in the locked view.
        command->setEnabled(true);
        if (!m_commandsLeft.contains(command))
            m_commandsLeft << command;
    }
    dialogs.beep(vtx::BeepKind::Error);
}

void ReadSession::lockAfterFailure() {
    services.setEditable(false);
    for (QWidget* command : m_commandsLeft)
        command->setEnabled(true);
}
