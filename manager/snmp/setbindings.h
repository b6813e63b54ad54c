#pragma once

#include "manager/snmp/requestbindings.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One variable of a SetRequest as a value: kept between the collection of a write and its
// send (multiple configuration sends the same list to many units), and copied into
// RequestBindings only right before each send.
struct SetBinding {
    QString oid;
    int type = SNMP_TYPE_INTEGER; // 2 INTEGER, 4 OCTET STRING, 64 IpAddress (dotted text)
    qint64 integer = 0;           // type 2
    QByteArray octets;            // types 4 and 64

    static SetBinding integerValue(const QString& oid, qint64 value);
    static SetBinding octetString(const QString& oid, const QByteArray& bytes);
    static SetBinding ipAddress(const QString& oid, const QString& dotted);

    friend bool operator==(const SetBinding&, const SetBinding&) = default;
};

// Fills entries 0.. of `bindings` with `list`; false (and nothing filled) when the list does
// not fit.
bool fillBindings(RequestBindings& bindings, const QList<SetBinding>& list);
