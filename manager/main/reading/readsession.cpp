#include "manager/main/reading/readsession.h"

#include "manager/session/windowservices.h"
#include "manager/main/mainstate.h"
#include "manager/platform/dialogs.h"

ReadSession::ReadSession(MainState& mainState, const MainView& mainView, vtx::Dialogs& dialogBoxes,
                         WindowServices& windowServices, MainComponents& components,
                         RequestBindings& bindings)
    : state(mainState), unit(mainState.unit), ui(mainView), view(mainView.window),
      dialogs(dialogBoxes), services(windowServices), requests(mainState, components, bindings),
      notice(mainState, dialogBoxes, mainView.window) {}

void ReadSession::reset() {
    m_failed = false;
    m_invalidShown = false;
    m_commandsLeft.clear();
}

void ReadSession::reportInvalid(std::initializer_list<QWidget*> commands) {
    // One message per read: a broken unit answers every batch wrongly.
    if (!m_invalidShown)
        dialogs.information(QStringLiteral("Invalid response from host."));
    m_invalidShown = true;
    services.setEditable(false);
    for (QWidget* command : commands) {
        command->setEnabled(true);
        if (!m_commandsLeft.contains(command))
            m_commandsLeft << command;
    }
    dialogs.beep(vtx::BeepKind::Error);
    m_failed = true;
}

void ReadSession::giveUp(const QString& message) {
    dialogs.information(message);
    services.clearView();
    services.setEditable(false);
    m_failed = true;
}

void ReadSession::lockAfterFailure() {
    services.setEditable(false);
    for (QWidget* command : m_commandsLeft)
        command->setEnabled(true);
}
