// Reads every input as a site file: split into lines, each line asked for the unit it
// describes, the lines joined again as we write them. Checks that nothing but line ends
// changes in the round trip and that every unit found has a dotted address as its text.
#include "manager/session/sitefile.h"
#include "manager/snmp/dottedaddress.h"

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray withoutLineEnds(QByteArray bytes) {
    return bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = sitefile::splitLines(content);
    for (const QString& line : lines) {
        if (const auto unit = sitefile::unitOf(line)) {
            if (!isDottedAddress(unit->address) || unit->typeLabel.contains(u' '))
                std::abort();
        }
    }
    const QByteArray written = sitefile::join(lines);
    if (withoutLineEnds(written) != withoutLineEnds(content))
        std::abort();
    // What we wrote reads back as the same lines.
    if (sitefile::splitLines(written) != lines)
        std::abort();
    return 0;
}
