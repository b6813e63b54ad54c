/*
 * Fills the window from batch #3 and the trap-community request of a unit read, and locks the
 * station commands when a batch reply is invalid. show hands each of the batch's values to the
 * session's controls in snapshot order. Only after that does it set the security controls, which
 * read the privacy field's current text and whether the read failed. showInvalid shows the message
 * first when there is one, then locks buttons by access level and leaves b_GetIPs enabled.
 */
#include "manager/main/reading/thirdbatchreply.h"

#include "manager/main/core/mibcontrols.h"
#include "manager/main/core/widgetops.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/mib/unitidentity.h"
#include "manager/platform/dialogs.h"
#include "manager/session/unitsession.h"
#include "manager/session/unitsnapshot.h"
#include "manager/views/widgets/stringaligngrid.h"

void ThirdBatchReply::show(const UnitSnapshot& snapshot) {
    // Every value goes to the control the batch names for it, in request order; privacy and
    // the default key close the request.
    for (const UnitSnapshot::Value& value : snapshot.batchValues(mib::ReadBatch::Third))
        m_session.controls.show(value);
    setSecurityControls(snapshot.failed);
}

QCoro::Task<> ThirdBatchReply::showInvalid(QString message, vtx::SequenceWaits& waits) {
    ReadSession& s = m_session;
    if (!message.isEmpty())
        co_await s.dialogs.tell(waits, vtx::MessageKind::Information, message);
    const auto& control = s.ui.stationControl;
    // Above User level the default button is locked too; at User level this call leaves it as it
    // was.
    if (s.unit.accessLevel() > mib::AccessLevel::User)
        s.lockAsInvalid({control.ButtonReset, control.ButtonPartialDef, control.ButtonDefault});
    else
        s.lockAsInvalid({control.ButtonReset, control.ButtonPartialDef});
    s.ui.main.b_GetIPs->setEnabled(true);
}

void ThirdBatchReply::setSecurityControls(bool readFailed) {
    ReadSession& s = m_session;
    const auto& security = s.ui.security;
    StringAlignGrid* keys = security.GridSharedKeys;
    // Privacy counts as on only for the exact text "Enabled"; any other text, empty included,
    // takes the branch that disables.
    const bool privacy = security.e_PrivacyOptionImplemented->text() == u"Enabled";
    // A read that failed leaves the view read-only, the keys included.
    const bool rights = s.ui.units.EditCommunity->text() != s.ui.snmp.EditReadCommunity->text() &&
                        s.unit.accessLevel() != mib::AccessLevel::User && !readFailed;
    // Without privacy the authentication type group is not touched; only the other four are
    // disabled, whatever the rights.
    if (!privacy) {
        widgetops::setEnabled({security.gbo_wep, security.c_DefaultKeyID, keys,
                               security.c_PreAuthentication},
                              false);
        inputrules::setKeyGridTextColor(*keys, false);
        return;
    }
    widgetops::setEnabled({security.gbo_wep, security.c_DefaultKeyID, keys,
                           security.gr_AuthenticationType, security.c_PreAuthentication},
                          rights);
    inputrules::setKeyGridTextColor(*keys, rights);
}

void TrapCommunityReply::show(const UnitSnapshot& snapshot) {
    // Column 2 takes each value in the row its item index names, flattened to one line.
    for (const UnitSnapshot::Value& value : snapshot.batchValues(mib::ReadBatch::TrapCommunity))
        m_session.ui.snmp.TrapTable->setCell(2, value.item.index, mib::oneLineText(value.text()));
}
