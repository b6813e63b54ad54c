#include "manager/main/reading/thirdbatchreply.h"

#include "manager/main/mainstate.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/replycursor.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/platform/dialogs.h"
#include "manager/views/widgets/stringaligngrid.h"

void ThirdBatchReply::SnmpPlus3Recv(const ReadReply& reply) {
    ReadSession& s = m_session;
    ReplyCursor cursor(s.requests.lastAsked(mib::ReadBatch::Third).items, reply);
    if (reply.snmpError != 0 || !cursor.firstPresent()) {
        reportInvalid();
        return;
    }
    // Every value goes to the control the batch names for it, in request order; privacy and
    // the default key close the request.
    bool complete = true;
    while (complete && !cursor.atEnd())
        complete = s.view.showNext(cursor);
    if (complete)
        setSecurityControls();
    s.setReceived(3);
}

void ThirdBatchReply::reportInvalid() {
    ReadSession& s = m_session;
    s.reportInvalid();
    s.view.controls().setEnabled({"ButtonReset", "ButtonPartialDef"}, true);
    if (s.state.accessLevel > int(mib::AccessLevel::User))
        s.view.controls().setEnabled({"ButtonDefault"}, true);
    s.dialogs.beep(vtx::BeepKind::Error);
    s.view.controls().setEnabled({"b_GetIPs"}, true);
    s.setReceived(3);
}

void ThirdBatchReply::setSecurityControls() {
    ReadSession& s = m_session;
    const NamedControls& controls = s.view.controls();
    auto* keys = s.view.grid("GridSharedKeys");
    const bool privacy = s.view.text("e_PrivacyOptionImplemented") == u"Enabled";
    // A read that failed leaves the view read-only, the keys included.
    const bool rights = s.view.text("EditCommunity") != s.view.text("EditReadCommunity") &&
                        s.state.accessLevel != int(mib::AccessLevel::User) && !s.failed;
    if (!privacy) {
        controls.setEnabled({"gbo_wep", "c_DefaultKeyID", "GridSharedKeys", "c_PreAuthentication"},
                            false);
        if (keys)
            inputrules::setKeyGridTextColor(*keys, false);
        return;
    }
    controls.setEnabled({"gbo_wep", "c_DefaultKeyID", "GridSharedKeys", "gr_AuthenticationType",
                         "c_PreAuthentication"},
                        rights);
    if (keys)
        inputrules::setKeyGridTextColor(*keys, rights);
}

void TrapCommunityReply::SnmpPlusTrapCommunityRecv(const ReadReply& reply) {
    ReadSession& s = m_session;
    ReplyCursor cursor(s.requests.lastAsked(mib::ReadBatch::TrapCommunity).items, reply);
    StringAlignGrid* traps = s.view.grid("TrapTable");
    while (!cursor.atEnd()) {
        const int row = cursor.peek()->index;
        const std::optional<QString> community = cursor.text("trapCommunity");
        if (!community)
            return;
        if (traps)
            traps->setCell(2, row, *community);
    }
}
