/*
 * Reads and writes the discovery settings as INI text. fromIni has sectionValues collect the RNAD
 * section into a hash. Reader then turns each key into text, an integer or a boolean, with the
 * struct's defaults as fallbacks, and computeIntervals runs last to derive the millisecond
 * intervals. toIni writes the same keys in a fixed order, and unitSeconds and unitIndex map the
 * unit selectors to and from seconds per count.
 */
#include "manager/remote/discoverysettings.h"

#include <QHash>
#include <QList>

namespace {

// The keys of section RNAD, lower-cased, with their values as written (first occurrence wins).
QHash<QByteArray, QByteArray> sectionValues(const QByteArray& text) {
    // inSection stays as set by the latest header, so keys under any other section, or before the
    // first header, are dropped.
    QHash<QByteArray, QByteArray> values;
    bool inSection = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        // Blank lines and lines starting with a semicolon or hash are skipped as comments.
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            // A header with no closing bracket gives end -1 and leaves the section. "[ rnad ]"
            // matches once trimmed and lower-cased.
            inSection = end > 0 && line.mid(1, end - 1).trimmed().toLower() ==
                                       QByteArray(DiscoverySettings::kSection).toLower();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines without an equals sign, or with nothing before it such as "=x", carry no key.
        if (!inSection || equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed().toLower();
        QByteArray value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.front() == value.back() &&
            (value.front() == '"' || value.front() == '\''))
            value = value.mid(1, value.size() - 2);
        // A later duplicate of a key is ignored.
        if (!values.contains(key))
            values.insert(key, value);
    }
    return values;
}

// Lookups lower-case the key, so callers can pass the file's mixed-case names.
class Reader {
public:
    explicit Reader(const QByteArray& text) : m_values(sectionValues(text)) {}

    QString text(const QByteArray& key) const {
        return QString::fromUtf8(m_values.value(key.toLower()));
    }
    int integer(const QByteArray& key, int fallback) const {
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.cend())
            return fallback;
        bool ok = false;
        // Base 10 only, so "0x10", "5s" or an out-of-range number fail and give the fallback.
        const int value = it->toInt(&ok, 10);
        return ok ? value : fallback;
    }
    bool boolean(const QByteArray& key, bool fallback) const {
        // Only an exact 1 is true, so "2" is false. A missing or unparsable key yields the
        // fallback as 1 or 0.
        return integer(key, fallback ? 1 : 0) == 1;
    }

private:
    QHash<QByteArray, QByteArray> m_values;
};

} // namespace

void DiscoverySettings::computeIntervals() {
    // The first factor is widened to 64 bits before multiplying, so the product cannot overflow.
    // Example: count 3 with unit 60 gives 180000 ms.
    queryIntervalMs = qint64(queryCount) * queryUnit * 1000;
    keepIntervalMs = qint64(keepCount) * keepUnit * 1000;
}

DiscoverySettings DiscoverySettings::defaults() {
    DiscoverySettings s;
    s.computeIntervals();
    return s;
}

DiscoverySettings DiscoverySettings::fromIni(const QByteArray& text) {
    const Reader in(text);
    // The struct starts from its member defaults, so any key the file lacks keeps them.
    // computeIntervals must run after the counts and units are read.
    DiscoverySettings s;
    for (int n = 0; n < kSeeds; ++n) {
        // Keys seed1 to seed5 and mask1 to mask5; a missing key gives an empty text.
        s.seed[size_t(n)] = in.text("seed" + QByteArray::number(n + 1));
        s.mask[size_t(n)] = in.text("mask" + QByteArray::number(n + 1));
    }
    s.responseTimeoutMs = in.integer("WaitTimeout", s.responseTimeoutMs);
    s.queryCount = in.integer("QueryInterval", s.queryCount);
    s.queryUnit = in.integer("QueryInterval_s", s.queryUnit);
    s.Broadcast = in.boolean("Broadcast", s.Broadcast);
    s.Enable = in.boolean("Enable", s.Enable);
    s.KeepEnable = in.boolean("KeepEnable", s.KeepEnable);
    s.keepCount = in.integer("KeepInterval_h", s.keepCount);
    s.keepUnit = in.integer("KeepInterval_s", s.keepUnit);
    s.keepTimeoutMs = in.integer("KeepTimeout", s.keepTimeoutMs);
    s.computeIntervals();
    return s;
}

QByteArray DiscoverySettings::toIni() const {
    // The output starts with the header [RNAD] followed by CR LF.
    QByteArray out = QByteArray("[") + kSection + "]\r\n";
    const auto line = [&out](const QByteArray& key, const QByteArray& value) {
        out += key + '=' + value + "\r\n";
    };
    const auto text = [](const QString& value) {
        QByteArray bytes = value.toUtf8();
        // Bytes of multibyte UTF-8 sequences are 0x80 or above, so they survive; only ASCII
        // control bytes and DEL are dropped.
        bytes.removeIf([](char c) { return uchar(c) < 0x20 || c == 0x7f; });
        return bytes;
    };
    for (int n = 0; n < kSeeds; ++n) {
        line("seed" + QByteArray::number(n + 1), text(seed[size_t(n)]));
        line("mask" + QByteArray::number(n + 1), text(mask[size_t(n)]));
    }
    line("WaitTimeout", QByteArray::number(responseTimeoutMs));
    line("QueryInterval", QByteArray::number(queryCount));
    line("QueryInterval_s", QByteArray::number(queryUnit));
    line("Broadcast", Broadcast ? "1" : "0");
    line("Enable", Enable ? "1" : "0");
    line("KeepEnable", KeepEnable ? "1" : "0");
    line("KeepInterval_h", QByteArray::number(keepCount));
    line("KeepInterval_s", QByteArray::number(keepUnit));
    line("KeepTimeout", QByteArray::number(keepTimeoutMs));
    return out;
}

// Index 0 is seconds, 1 minutes and 2 hours, so an index of 1 gives 60.
int DiscoverySettings::unitSeconds(int index) {
    switch (index) {
    case 0:
        return 1;
    case 1:
        return 60;
    case 2:
        return 3600;
    default:
        return 0;
    }
}

// Example: a stored 5 selects index 0 and 3600 selects index 2.
int DiscoverySettings::unitIndex(int seconds) {
    return seconds == 60 ? 1 : seconds == 3600 ? 2 : 0;
}
