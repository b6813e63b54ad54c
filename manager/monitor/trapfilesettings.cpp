/*
 * Reads the trap-file choices from the program's settings, checking each key on its own so that
 * one bad value keeps only its own default. saveEnabled writes just the on/off choice and syncs it
 * at once.
 */
#include "manager/monitor/trapfilesettings.h"

#include <QSettings>

#include <optional>

namespace {

// A whole number of at least 0, or nothing.
std::optional<qint64> count(const QSettings& settings, const char* key) {
    bool ok = false;
    // toLongLong leaves ok false for a missing key or for text that is not a whole number, so both
    // cases keep the default.
    const qint64 value = settings.value(QLatin1String(key)).toLongLong(&ok);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

TrapFileSettings TrapFileSettings::read(const QSettings& settings) {
    TrapFileSettings s;
    const QVariant enabled = settings.value(QLatin1String(kEnabledKey));
    if (enabled.isValid())
        s.enabled = enabled.toBool();
    // Larger values than these are taken for a typing error.
    if (const auto days = count(settings, kKeepDaysKey); days && *days <= 100000)
        s.keepDays = int(*days);
    // Capping at 1024*1024 MiB before multiplying keeps the byte count at most 2^40, far inside
    // qint64. For example, 10 gives 10485760 bytes.
    if (const auto mib = count(settings, kMaxMiBKey); mib && *mib <= 1024 * 1024)
        s.maxBytesPerDay = *mib * kMiB;
    return s;
}

void TrapFileSettings::saveEnabled(QSettings& settings, bool enabled) {
    settings.setValue(QLatin1String(kEnabledKey), enabled);
    settings.sync();
}
