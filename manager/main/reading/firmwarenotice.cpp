/*
 * Opens the old-firmware dialog modally when the firmware text counts as old and the notice is not
 * suppressed. Afterwards it checks again for the marker file, so the user's choice applies to
 * later reads.
 */
#include "manager/main/reading/firmwarenotice.h"

#include "manager/main/mainstate.h"
#include "manager/main/reading/tf_oldver.h"
#include "manager/mib/firmware.h"
#include "manager/platform/dialogs.h"

#include <QFileInfo>

FirmwareNotice::FirmwareNotice(MainState& state, vtx::Dialogs& dialogs, QWidget& parent)
    : m_state(state), m_dialogs(dialogs), m_parent(parent) {}

QCoro::Task<> FirmwareNotice::showIfDue(vtx::SequenceWaits& waits, QString firmware) {
    if (m_state.skipOldFirmwareNotice || !mib::isOldFirmware(firmware))
        co_return;
    Tf_oldver notice(&m_parent);
    co_await m_dialogs.openModal(waits, notice);
    m_state.skipOldFirmwareNotice = QFileInfo::exists(Tf_oldver::markerPath());
}
