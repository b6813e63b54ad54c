#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>

// Every trap line the monitor shows, appended to a file per day ("traps-2026-12-12.log") in
// the program's data folder, one line per trap: date and time, agent, generic and specific
// number and the line as shown, separated by tabs. Clearing the list keeps the files.
class TrapHistory {
public:
    // `directory` empty: the application's data location.
    explicit TrapHistory(QString directory = QString());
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
    // Why the last write failed; empty after a good one.
    const QString& lastError() const { return m_error; }

private:
    bool openFor(const QDate& day);

    QString m_directory;
    QFile m_file;
    QDate m_day;
    QDate m_bufferDay;
    QByteArray m_buffer;
    QString m_error;
};
