#include "manager/main/reading/thirdbatchreply.h"

#include "manager/main/core/widgetops.h"
#include "manager/main/mainstate.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/replycursor.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/views/widgets/stringaligngrid.h"

bool ThirdBatchReply::takeApart(const ReadReply& reply) {
    ReadSession& s = m_session;
    const QList<mib::BatchItem>& asked = s.requests.lastAsked(mib::ReadBatch::Third).items;
    if (reply.snmpError != 0 || !holdsWhatWasAsked(asked, reply)) {
        reportInvalid();
        return false;
    }
    // Every value goes to the control the batch names for it, in request order; privacy and
    // the default key close the request.
    ReplyCursor cursor(asked, reply);
    while (!cursor.atEnd())
        s.view.showNext(cursor);
    setSecurityControls();
    return true;
}

void ThirdBatchReply::reportInvalid() {
    ReadSession& s = m_session;
    const auto& control = s.ui.stationControl;
    if (s.unit.accessLevel() > mib::AccessLevel::User)
        s.reportInvalid({control.ButtonReset, control.ButtonPartialDef, control.ButtonDefault});
    else
        s.reportInvalid({control.ButtonReset, control.ButtonPartialDef});
    s.ui.main.b_GetIPs->setEnabled(true);
}

void ThirdBatchReply::setSecurityControls() {
    ReadSession& s = m_session;
    const auto& security = s.ui.security;
    StringAlignGrid* keys = security.GridSharedKeys;
    const bool privacy = security.e_PrivacyOptionImplemented->text() == u"Enabled";
    // A read that failed leaves the view read-only, the keys included.
    const bool rights = s.ui.units.EditCommunity->text() != s.ui.snmp.EditReadCommunity->text() &&
                        s.unit.accessLevel() != mib::AccessLevel::User && !s.failed();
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

bool TrapCommunityReply::takeApart(const ReadReply& reply) {
    ReadSession& s = m_session;
    const QList<mib::BatchItem>& asked =
        s.requests.lastAsked(mib::ReadBatch::TrapCommunity).items;
    if (reply.snmpError != 0 || !holdsWhatWasAsked(asked, reply))
        return false;
    ReplyCursor cursor(asked, reply);
    while (!cursor.atEnd()) {
        const int row = cursor.peek()->index;
        s.ui.snmp.TrapTable->setCell(2, row, cursor.text("trapCommunity").value_or(QString()));
    }
    return true;
}
