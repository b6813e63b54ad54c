/*
 * Keeps a site file's lines in memory beside two counting indexes, one keyed by sitefile::lineKey
 * and one by unit address, so membership questions are hash lookups rather than scans of the
 * lines. read() fills both indexes from the file, and append(), remove() and removeEach() keep
 * them in step with the lines through index() and unindex(). The indexes count copies, so removing
 * one of two equal lines leaves the other still found. save() writes the lines back to the path
 * that read() recorded.
 */
#include "manager/files/sitelist.h"

#include "manager/session/sitefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

SiteList::ReadResult SiteList::read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return ReadResult::Missing;
    // This size check and the read of one byte over the limit at the next step both refuse an
    // oversized file, so a file that grows past kMaxFileSize between the check and the read is
    // refused too.
    if (info.size() > sitefile::kMaxFileSize)
        return ReadResult::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const QByteArray content = file.read(sitefile::kMaxFileSize + 1);
    if (content.size() > sitefile::kMaxFileSize || file.error() != QFileDevice::NoError)
        return ReadResult::Unreadable;
    // Nothing is assigned until every check has passed, so a failed read leaves the lines, the
    // counts and the path as they were.
    m_lines = sitefile::splitLines(content);
    m_lineCount.clear();
    m_addressCount.clear();
    for (const QString& line : std::as_const(m_lines))
        index(line);
    m_path = info.absoluteFilePath();
    m_open = true;
    return ReadResult::Read;
}

void SiteList::close() {
    m_lines.clear();
    m_lineCount.clear();
    m_addressCount.clear();
    m_open = false;
}

void SiteList::index(const QString& line) {
    ++m_lineCount[sitefile::lineKey(line)];
    if (const auto unit = sitefile::unitOf(line))
        ++m_addressCount[unit->address];
}

void SiteList::unindex(const QString& line) {
    const auto drop = [](QHash<QString, int>& counts, const QString& key) {
        const auto it = counts.find(key);
        // A count that reaches zero erases its key, so contains() and containsAddress() only see
        // keys with a live line; two equal lines count 2, and one remove leaves 1 with the key
        // kept.
        if (it != counts.end() && --*it <= 0)
            counts.erase(it);
    };
    drop(m_lineCount, sitefile::lineKey(line));
    if (const auto unit = sitefile::unitOf(line))
        drop(m_addressCount, unit->address);
}

bool SiteList::contains(const QString& line) const {
    return m_lineCount.contains(sitefile::lineKey(line));
}

bool SiteList::containsAddress(const QString& address) const {
    return m_addressCount.contains(address);
}

void SiteList::append(const QString& line) {
    m_lines << line;
    index(line);
}

bool SiteList::remove(const QString& line) {
    if (!contains(line))
        return false;
    const QString key = sitefile::lineKey(line);
    // The search always finds a line, because contains() just matched the same key; the first
    // match in file order is the one dropped.
    const auto it = std::find_if(m_lines.begin(), m_lines.end(),
                                 [&](const QString& l) { return sitefile::lineKey(l) == key; });
    unindex(*it);
    m_lines.erase(it);
    return true;
}

void SiteList::removeEach(const QStringList& lines) {
    // How many of each line go: the first ones of the list, as one remove() per line would.
    QHash<QString, int> toRemove;
    for (const QString& line : lines) {
        // Lines that are not in the site are ignored, and a line asked for twice counts twice.
        if (contains(line))
            ++toRemove[sitefile::lineKey(line)];
    }
    if (toRemove.isEmpty())
        return;
    QStringList kept;
    kept.reserve(m_lines.size());
    for (const QString& line : std::as_const(m_lines)) {
        const auto it = toRemove.find(sitefile::lineKey(line));
        // The remaining count per key caps the drops: with a line present three times and asked
        // for twice, its first two copies go and the third is kept.
        if (it != toRemove.end() && *it > 0) {
            --*it;
            unindex(line);
        } else {
            kept << line;
        }
    }
    m_lines = std::move(kept);
}

bool SiteList::save(QString* why) const {
    return sitefile::save(m_path, m_lines, why);
}
