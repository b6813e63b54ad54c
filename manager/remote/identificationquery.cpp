/*
 * Sends the Identification batch as one GetRequest to port 161. The OIDs are passed as pointers to
 * Latin-1 copies, in batch order.
 */
#include "manager/remote/identificationquery.h"

#include "manager/mib/mib.h"
#include "manager/snmp/tsnmpplus.h"

#include <QByteArray>

#include <vector>

void sendIdentificationQuery(TSnmpPlus& component, const QString& address,
                             const QString& community, int requestId) {
    constexpr quint16 kAgentPort = 161;
    const QStringList oids = mib::batchOids(mib::ReadBatch::Identification, mib::UnitContext());
    std::vector<QByteArray> texts;
    for (const QString& oid : oids)
        texts.push_back(oid.toLatin1());
    // The pointers come from texts, which is filled first and outlives the GetRequest call.
    std::vector<SnmpObjectId> ids;
    for (QByteArray& text : texts)
        ids.push_back(text.data());
    component.GetRequest(address, kAgentPort, community, requestId, int(ids.size()), ids.data());
}
