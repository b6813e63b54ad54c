/*
 * Packs the Set IP fields into the record in field order, stopping at the first text that does not
 * parse: the MAC octets go through hexInteger, the other twelve through decimalInteger.
 */
#include "manager/tools/core/setiprecord.h"

#include "manager/platform/integertext.h"

#include <optional>

std::variant<QByteArray, QString> SetIpRecord::fromFields(const SetIpFields& fields) {
    // A complete record has 6 + 3 × 4 = 18 octets, which kSize reserves at once.
    QByteArray record;
    record.reserve(kSize);
    for (const QString& text : fields.mac) {
        const std::optional<int> octet = hexInteger(text);
        if (!octet)
            return invalidIntegerMessage(text);
        record.append(char(*octet & 0xFF));
    }
    for (const auto* group : {&fields.address, &fields.mask, &fields.gateway}) {
        for (const QString& text : *group) {
            const std::optional<int> octet = decimalInteger(text);
            if (!octet)
                return invalidIntegerMessage(text);
            record.append(char(*octet & 0xFF));
        }
    }
    return record;
}
