// RequestBindings: the request arrays every request builder fills from entry 0 right before it
// sends, and frees right after. The library copies everything it needs before a send returns.
#pragma once

#include "snmplink.h"

#include <QByteArray>
#include <QString>

#include <array>

class RequestBindings {
public:
    static constexpr int kEntries = 55;

    RequestBindings() = default;
    ~RequestBindings() { FreeRequestOids(kEntries); }
    RequestBindings(const RequestBindings&) = delete;
    RequestBindings& operator=(const RequestBindings&) = delete;

    // Stores a copy of the OID text in entry `index`; false when the index is out of range.
    bool SetRequestOid(const QString& oid, int index);
    // Values for a SetRequest; octets and IpAddress/OID texts get a counted record of their own.
    bool SetInteger(int index, int32_t type, qint64 value);
    bool SetOctets(int index, int32_t type, const QByteArray& bytes);
    // Frees the texts and records of entries 0 to n-1.
    void FreeRequestOids(int n);

    SnmpObjectId* ObjectID() { return ids_.data(); }
    SnmpObjectValue* ObjectValue() { return values_.data(); }
    SnmpObjectType* ObjectType() { return types_.data(); }
    int OidLength(int index) const { return lengths_.at(size_t(index)); }

private:
    std::array<SnmpObjectId, kEntries> ids_{};
    std::array<SnmpObjectValue, kEntries> values_{};
    std::array<SnmpObjectType, kEntries> types_{};
    std::array<int, kEntries> lengths_{};
    std::array<QByteArray, kEntries> oidTexts_;
    std::array<QByteArray, kEntries> records_;
};
