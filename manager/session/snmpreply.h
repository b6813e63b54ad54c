#pragma once

#include "manager/mib/mib.h"
#include "snmplink.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A reply of a unit, copied out of its OnRecv event (whose arrays live only while the event
// runs), so that a sequence can take it apart later.
struct SnmpReply {
    struct Binding {
        QByteArray oid;
        int type = 0;
        // The number of INTEGER (signed) and the other number types (unsigned).
        qint64 number = 0;
        // The octets of a counted value (OCTET STRING, OBJECT IDENTIFIER, IpAddress, Opaque).
        std::optional<QByteArray> octets;
    };

    int requestId = 0;
    int snmpError = 0;
    QString from;
    quint16 fromPort = 0;
    QList<Binding> bindings;
    // Which binding (from 1) the error status is about; 0 when none.
    int errorIndex = 0;

    static SnmpReply copy(int requestId, int snmpError, int nObjects, const SnmpObjectId* ids,
                          const SnmpObjectValue* values, const SnmpObjectType* types,
                          const QString& from, quint16 fromPort = 161);
};

// Whether a value of BER type `type` may stand for `object`: only the object's own type.
bool typeFits(const mib::MibObject& object, int type);

// A reply holds what was asked when it has exactly the asked objects, in order, each named by
// the OID it was asked by and holding a value of the object's type. Anything else (another
// unit's answer, names shifted or changed, a wrong type, values missing) is no answer to the
// request and must not reach the view.
bool holdsWhatWasAsked(const QList<mib::BatchItem>& asked, const SnmpReply& reply);
