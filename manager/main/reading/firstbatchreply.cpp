#include "manager/main/reading/firstbatchreply.h"

#include "manager/main/mainstate.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/replycursor.h"
#include "manager/platform/dialogs.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <initializer_list>

namespace {

constexpr int kMacLength = 6;
constexpr int kSecondBatchWaitMs = 500;
constexpr int kSecondBatchSends = 4;

void setColumns(StringAlignGrid* grid, int count, std::initializer_list<const char*> titles) {
    if (!grid)
        return;
    grid->setColCount(count);
    int col = 0;
    for (const char* title : titles)
        grid->setCell(col++, 0, QString::fromLatin1(title));
}

} // namespace

void FirstBatchReply::SnmpPlusGetreadParamsRecv(const ReadReply& reply) {
    ReadSession& s = m_session;
    ReplyCursor cursor(s.requests.lastAsked(mib::ReadBatch::First).items, reply);
    const std::optional<QByteArray> mac = cursor.octets("vtxMacAddress");
    if (!mac || mac->size() != kMacLength) {
        s.reportInvalid();
        s.dialogs.beep(vtx::BeepKind::Error);
        // A unit with a broken configuration can still be reset or set to factory defaults.
        s.view.controls().setEnabled({"ButtonReset", "ButtonDefault", "ButtonPartialDef"}, true);
        s.setAllReceived();
        setGridColumns();
    } else {
        s.view.setText("EditMac", mib::macText(*mac));
        if (takeApart(cursor))
            setGridColumns();
    }
    // Batch #2 follows even when this reply was invalid or cut short.
    s.setReceived(1);
    readSecondBatch();
    s.view.controls().setVisible({"p_PerformanceNBN"}, s.firmware5());
}

bool FirstBatchReply::takeApart(ReplyCursor& cursor) {
    ReadSession& s = m_session;
    while (const mib::BatchItem* item = cursor.peek()) {
        const std::string_view object = item->object->name;
        if (object == "vtxFirmwareVersion") {
            const std::optional<QString> firmware = cursor.text(object);
            if (!firmware)
                return false;
            s.state.firmwareText = *firmware;
            s.view.setText("FirmwareStaticText", *firmware);
        } else if (object == "trapIPaddress") {
            const std::optional<QString> address = cursor.text(object);
            if (!address)
                return false;
            if (StringAlignGrid* traps = s.view.grid("TrapTable"))
                traps->setCell(1, item->index, *address);
        } else if (!s.view.show(cursor, object)) {
            return false;
        }
    }
    showActiveVersion();
    return true;
}

void FirstBatchReply::showActiveVersion() {
    ReadSession& s = m_session;
    s.view.setText("StaticTextActiveVer", mib::activeVersionText(s.state.firmwareText));
    s.notice.showIfDue(s.state.firmwareText);
}

void FirstBatchReply::setGridColumns() {
    ReadSession& s = m_session;
    // The association and neighbour tables have a signal column on firmware 5.
    if (s.firmware5()) {
        setColumns(s.view.grid("StringGrid1"), 4, {"  #", "Mac-address", "RSSI", "Type"});
        setColumns(s.view.grid("StringGridNbrs"), 4, {"  #", "Mac-address", "RSSI"});
    } else {
        setColumns(s.view.grid("StringGrid1"), 3, {"  #", "Mac-address", "Type"});
        setColumns(s.view.grid("StringGridNbrs"), 2, {"  #", "Mac-address"});
    }
}

void FirstBatchReply::readSecondBatch() {
    ReadSession& s = m_session;
    for (int sends = 0; sends < kSecondBatchSends; ++sends) {
        s.requests.send(mib::ReadBatch::Second, s.unit());
        if (!s.wait(kSecondBatchWaitMs) || s.received(2))
            return;
    }
}
