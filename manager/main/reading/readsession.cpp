#include "manager/main/reading/readsession.h"

#include "manager/main/mainstate.h"
#include "manager/platform/dialogs.h"
#include "manager/platform/timesource.h"

ReadSession::ReadSession(MainState& mainState, QWidget& window, vtx::Dialogs& dialogBoxes,
                         MainComponents& components, RequestBindings& bindings)
    : state(mainState), view(window), dialogs(dialogBoxes),
      requests(mainState, components, bindings), notice(mainState, dialogBoxes, window) {}

mib::UnitContext ReadSession::unit() const {
    return mib::UnitContext(mib::UnitKind(state.unitKind), state.firmwareText, state.accessLevel);
}

bool ReadSession::firmware5() const {
    return mib::firmwareMajorDigit(state.firmwareText) == QLatin1Char('5');
}

void ReadSession::setReceived(int batch) const {
    state.batchReceived.at(std::size_t(batch - 1)) = true;
}

bool ReadSession::received(int batch) const {
    return state.batchReceived.at(std::size_t(batch - 1));
}

void ReadSession::setAllReceived() const {
    state.batchReceived.fill(true);
}

bool ReadSession::allReceived() const {
    return received(1) && received(2) && received(3);
}

bool ReadSession::wait(int ms) const {
    return vtx::PumpedWait(ms) && !state.ClosingFlag;
}

void ReadSession::reportInvalid() {
    dialogs.information(QStringLiteral("Invalid response from host."));
    setEditable(false);
    failed = true;
}
