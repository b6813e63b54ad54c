/*
 * Fills fixed parallel arrays of OID pointers, lengths, types and values, and owns the texts and
 * records those pointers point into until FreeRequestOids clears them.
 */
#include "requestbindings.h"

namespace {
bool inRange(int index) { return index >= 0 && index < RequestBindings::kEntries; }
} // namespace

bool RequestBindings::SetRequestOid(const QString& oid, int index) {
    if (!inRange(index))
        return false;
    QByteArray& text = oidTexts_[size_t(index)];
    text = oid.toLatin1();
    // The pointer stored next is taken after this reserve, so a reallocation here cannot leave it
    // behind.
    text.reserve(text.size() + 3);
    ids_[size_t(index)] = text.data();
    lengths_[size_t(index)] = int(text.size());
    // Until a value is set, the entry stays a NULL-typed binding with value 0.
    types_[size_t(index)] = SNMP_TYPE_NULL;
    values_[size_t(index)] = 0;
    return true;
}

bool RequestBindings::SetInteger(int index, int32_t type, qint64 value) {
    if (!inRange(index))
        return false;
    types_[size_t(index)] = type;
    values_[size_t(index)] = SnmpObjectValue(value);
    return true;
}

bool RequestBindings::SetOctets(int index, int32_t type, const QByteArray& bytes) {
    if (!inRange(index) || bytes.size() > 0xFFFF)
        return false;
    QByteArray& record = records_[size_t(index)];
    record.clear();
    // The length goes first as two bytes, low byte first, then the bytes themselves: five bytes
    // give 05 00 followed by them. This is why sizes above 0xFFFF are refused.
    record.append(char(bytes.size() & 0xFF));
    record.append(char((bytes.size() >> 8) & 0xFF));
    record.append(bytes);
    record.append('\0'); // OID and address texts are read up to their NUL
    types_[size_t(index)] = type;
    values_[size_t(index)] = reinterpret_cast<SnmpObjectValue>(record.constData());
    return true;
}

void RequestBindings::FreeRequestOids(int n) {
    for (int i = 0; i < n && i < kEntries; ++i) {
        oidTexts_[size_t(i)] = QByteArray();
        records_[size_t(i)] = QByteArray();
        ids_[size_t(i)] = nullptr;
        values_[size_t(i)] = 0;
        types_[size_t(i)] = 0;
        lengths_[size_t(i)] = 0;
    }
}
