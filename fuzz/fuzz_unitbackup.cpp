// Reads every input as a unit backup file. A refusal is one line; a backup that reads is
// written again and must read back the same, and its second writing must be the first.
#include "manager/session/unitbackupfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const backup::Parsed parsed = backup::fromFileContent(content);
    if (!parsed.backup) {
        if (parsed.error.isEmpty() || parsed.error.contains(QLatin1Char('\n')))
            std::abort();
        return 0;
    }
    const QByteArray written = backup::toFileContent(*parsed.backup);
    const backup::Parsed again = backup::fromFileContent(written);
    if (!again.backup || !(*again.backup == *parsed.backup))
        std::abort();
    if (backup::toFileContent(*again.backup) != written)
        std::abort();
    return 0;
}
