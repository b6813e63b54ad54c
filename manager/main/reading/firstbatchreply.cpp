/*
 * Fills the pages from the first read batch, or locks them after an invalid reply. In both cases
 * it then sets the status grids' columns for the firmware and shows or hides the performance
 * panel. show routes each value by object name: the firmware text, the trap addresses into
 * TrapTable, and everything else through the MIB controls. It then waits for the old-firmware
 * notice before finishing.
 */
#include "manager/main/reading/firstbatchreply.h"

#include "manager/main/core/mibcontrols.h"
#include "manager/main/reading/readsession.h"
#include "manager/mib/unitidentity.h"
#include "manager/platform/dialogs.h"
#include "manager/session/unitsession.h"
#include "manager/session/unitsnapshot.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "manager/views/widgets/unittext.h"

#include <initializer_list>

namespace {

// Titles go into header row 0 from column 0 onward; with fewer titles than columns the remaining
// headers are left as they are. For example, StringGridNbrs gets 4 columns but only 3 titles.
void setColumns(StringAlignGrid* grid, int count, std::initializer_list<const char*> titles) {
    grid->setColCount(count);
    int col = 0;
    for (const char* title : titles)
        grid->setCell(col++, 0, QString::fromLatin1(title));
}

} // namespace

QCoro::Task<> FirstBatchReply::show(const UnitSnapshot& snapshot, vtx::SequenceWaits& waits) {
    ReadSession& s = m_session;
    for (const UnitSnapshot::Value& value : snapshot.batchValues(mib::ReadBatch::First)) {
        const std::string_view object = value.item.object->name;
        if (object == "vtxFirmwareVersion")
            unittext::show(s.ui.stationStatus.FirmwareStaticText, value.text());
        else if (object == "trapIPaddress")
            s.ui.snmp.TrapTable->setCell(1, value.item.index, mib::oneLineText(value.text()));
        else
            s.controls.show(value);
        // The unit list shows the location as the pages do.
        if (object == "MIB_sysLocation")
            s.unit.setLocation(s.ui.stationStatus.EditLocation->text());
    }
    s.ui.stationControl.StaticTextActiveVer->setText(mib::activeVersionText(snapshot.firmware));
    // The grid columns and the panel are set only after the notice has closed.
    co_await s.notice.showIfDue(waits, snapshot.firmware);
    setGridColumns();
    finish();
}

QCoro::Task<> FirstBatchReply::showInvalid(QString message, vtx::SequenceWaits& waits) {
    ReadSession& s = m_session;
    // With an empty message no dialog opens, but the lock is still applied.
    if (!message.isEmpty())
        co_await s.dialogs.tell(waits, vtx::MessageKind::Information, message);
    const auto& control = s.ui.stationControl;
    // The reset, default and partial-default buttons are passed to lockAsInvalid.
    s.lockAsInvalid({control.ButtonReset, control.ButtonDefault, control.ButtonPartialDef});
    setGridColumns();
    finish();
}

void FirstBatchReply::setGridColumns() {
    ReadSession& s = m_session;
    // The association and neighbour tables have a signal column on firmware 5.
    if (s.unit.firmware5()) {
        setColumns(s.ui.stationStatus.StringGrid1, 4, {"  #", "Mac-address", "RSSI", "Type"});
        setColumns(s.ui.stationStatus.StringGridNbrs, 4, {"  #", "Mac-address", "RSSI"});
    } else {
        setColumns(s.ui.stationStatus.StringGrid1, 3, {"  #", "Mac-address", "Type"});
        setColumns(s.ui.stationStatus.StringGridNbrs, 2, {"  #", "Mac-address"});
    }
}

void FirstBatchReply::finish() {
    ReadSession& s = m_session;
    s.ui.advanced.p_PerformanceNBN->setVisible(s.unit.firmware5());
}
