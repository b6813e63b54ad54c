#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The open site in memory: its lines in file order (lines that describe no unit included) and
// the path of its file. Every change is saved at once by the caller through save(); a save
// that fails leaves the lines in memory as they are. The questions asked per unit (is this line,
// is this address in the site) are answered from an index, so a site of thousands of units
// costs the same per question as a small one.
class SiteList {
public:
    enum class ReadResult { Read, Missing, Unreadable };

    // Replaces the lines with those of the file at `path` and makes it the site path. On a
    // failure nothing changes.
    ReadResult read(const QString& path);

    const QStringList& lines() const { return m_lines; }
    const QString& path() const { return m_path; }
    bool isOpen() const { return m_open; }
    // Close: the lines go, the path stays (it names the last site used).
    void close();

    // Whether a line equal to `line` is in the list (sitefile::sameLine).
    bool contains(const QString& line) const;
    // Whether a unit line of the list has this address.
    bool containsAddress(const QString& address) const;
    void append(const QString& line);
    // Removes the first line equal to `line`; false when there was none.
    bool remove(const QString& line);
    // As remove() for each of `lines` in turn, in one pass over the list.
    void removeEach(const QStringList& lines);

    // Writes the lines to the site path, replacing the file; false when it failed, with the
    // reason in `why` when given.
    bool save(QString* why = nullptr) const;

private:
    void index(const QString& line);
    void unindex(const QString& line);

    QStringList m_lines;
    QHash<QString, int> m_lineCount;    // lines by sitefile::lineKey
    QHash<QString, int> m_addressCount; // unit lines by address
    QString m_path;
    bool m_open = false;
};
