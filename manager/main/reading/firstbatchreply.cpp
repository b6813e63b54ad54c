#include "manager/main/reading/firstbatchreply.h"

#include "manager/main/mainstate.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/replycursor.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <initializer_list>

namespace {

constexpr int kMacLength = 6;

void setColumns(StringAlignGrid* grid, int count, std::initializer_list<const char*> titles) {
    grid->setColCount(count);
    int col = 0;
    for (const char* title : titles)
        grid->setCell(col++, 0, QString::fromLatin1(title));
}

} // namespace

bool FirstBatchReply::takeApart(const ReadReply& reply) {
    ReadSession& s = m_session;
    const QList<mib::BatchItem>& asked = s.requests.lastAsked(mib::ReadBatch::First).items;
    ReplyCursor cursor(asked, reply);
    const std::optional<QByteArray> mac =
        holdsWhatWasAsked(asked, reply) ? cursor.octets("vtxMacAddress") : std::nullopt;
    if (!mac || mac->size() != kMacLength) {
        const auto& control = s.ui.stationControl;
        s.reportInvalid({control.ButtonReset, control.ButtonDefault, control.ButtonPartialDef});
        setGridColumns();
        return false;
    }
    s.ui.stationStatus.EditMac->setText(mib::macText(*mac));
    takeValues(cursor);
    setGridColumns();
    return true;
}

void FirstBatchReply::takeValues(ReplyCursor& cursor) {
    ReadSession& s = m_session;
    // The reply holds what was asked: every take below succeeds.
    while (const mib::BatchItem* item = cursor.peek()) {
        const std::string_view object = item->object->name;
        if (object == "vtxFirmwareVersion") {
            const QString firmware = cursor.text(object).value_or(QString());
            s.unit.setFirmwareText(firmware);
            s.ui.stationStatus.FirmwareStaticText->setText(firmware);
        } else if (object == "trapIPaddress") {
            s.ui.snmp.TrapTable->setCell(1, item->index, cursor.text(object).value_or(QString()));
        } else {
            const bool shown = s.view.show(cursor, object);
            // The unit list shows the location as the pages do.
            if (shown && object == "MIB_sysLocation")
                s.unit.setLocation(s.ui.stationStatus.EditLocation->text());
        }
    }
    showActiveVersion();
}

void FirstBatchReply::showActiveVersion() {
    ReadSession& s = m_session;
    s.ui.stationControl.StaticTextActiveVer->setText(
        mib::activeVersionText(s.unit.firmwareText()));
    s.notice.showIfDue(s.unit.firmwareText());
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
