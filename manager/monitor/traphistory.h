#pragma once

#include "manager/monitor/trapfilesettings.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>

// Every trap line the monitor shows, appended to a file per day ("traps-2026-12-12.log") in
// the program's data folder, one line per trap: date and time, agent, generic and specific
// number and the line as shown, separated by tabs. Clearing the list keeps the files.
//
// A trap flood must not fill the disk: the files can be turned off, one day's file stops
// growing at its limit with one last line saying so, and old files are removed.
class TrapHistory {
public:
    // `directory` empty: the application's data location.
    explicit TrapHistory(QString directory = QString(), TrapFileSettings settings = {});
    ~TrapHistory();
    TrapHistory(const TrapHistory&) = delete;
    TrapHistory& operator=(const TrapHistory&) = delete;

    // Records are kept until flush() (the trap monitor flushes once per event-loop pass).
    // `when`: the date and time as "2026-12-12T14:03:27", on `day`.
    void append(const QDate& day, const QString& when, const QString& agent, int generic,
                int specific, const QString& line);
    void flush();
    // The file of `day` (whether or not it exists yet).
    QString fileOf(const QDate& day) const;
    const QString& directory() const { return m_directory; }
    // Why the last write failed; empty after a good one.
    const QString& lastError() const { return m_error; }

    const TrapFileSettings& settings() const { return m_settings; }
    // Off, nothing more is written (what waits is dropped); on, the next trap is written.
    void setEnabled(bool enabled);
    // Removes the trap files of the days more than keepDays before `today`; how many went.
    int removeOldFiles(const QDate& today);
    // The last line of a day's file that reached its limit (after the date and time and four
    // tabs), so that a reader can tell where the day's record ends.
    static QString limitLine(qint64 maxBytes);

private:
    bool openFor(const QDate& day);
    bool write(const QByteArray& bytes);

    QString m_directory;
    TrapFileSettings m_settings;
    QFile m_file;
    QDate m_day;
    qint64 m_size = 0;   // of the open day's file
    bool m_full = false; // the open day's file reached its limit
    QDate m_bufferDay;
    QByteArray m_buffer;
    QString m_error;
};
