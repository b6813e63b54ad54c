#pragma once

#include <QString>
#include <QStringList>

// The open site in memory: its lines in file order (lines that describe no unit included) and
// the path of its file. Every change is saved at once by the caller through save(); a save
// that fails leaves the lines in memory as they are.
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

    // Writes the lines to the site path, replacing the file; false when it failed.
    bool save() const;

private:
    QStringList m_lines;
    QString m_path;
    bool m_open = false;
};
