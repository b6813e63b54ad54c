#include "manager/files/sitelist.h"

#include "manager/files/sitefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

SiteList::ReadResult SiteList::read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return ReadResult::Missing;
    if (info.size() > sitefile::kMaxFileSize)
        return ReadResult::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const QByteArray content = file.read(sitefile::kMaxFileSize + 1);
    if (content.size() > sitefile::kMaxFileSize || file.error() != QFileDevice::NoError)
        return ReadResult::Unreadable;
    m_lines = sitefile::splitLines(content);
    m_path = info.absoluteFilePath();
    m_open = true;
    return ReadResult::Read;
}

void SiteList::close() {
    m_lines.clear();
    m_open = false;
}

bool SiteList::contains(const QString& line) const {
    return std::any_of(m_lines.cbegin(), m_lines.cend(),
                       [&](const QString& l) { return sitefile::sameLine(l, line); });
}

bool SiteList::containsAddress(const QString& address) const {
    return std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const QString& l) {
        const auto unit = sitefile::unitOf(l);
        return unit && unit->address == address;
    });
}

void SiteList::append(const QString& line) {
    m_lines << line;
}

bool SiteList::remove(const QString& line) {
    const auto it = std::find_if(m_lines.begin(), m_lines.end(),
                                 [&](const QString& l) { return sitefile::sameLine(l, line); });
    if (it == m_lines.end())
        return false;
    m_lines.erase(it);
    return true;
}

bool SiteList::save() const {
    return sitefile::save(m_path, m_lines);
}
