/*
 * Keeps trap records in memory and writes them to one file per day. append builds a tab-separated
 * line and stores it under its day. flush opens that day's file through openFor, writes what fits
 * under the byte limit and, once the limit is passed, ends the day with a note line and marks the
 * file full. m_file, m_day, m_size and m_full describe the open file; m_bufferDay and m_buffer
 * describe what waits. A change of day in append flushes the earlier day first, so one flush
 * writes to one file only. removeOldFiles works on file names alone.
 */
#include "manager/monitor/traphistory.h"

#include "manager/platform/system.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

namespace {

constexpr char kPrefix[] = "traps-";
constexpr char kLimitReached[] = "This file reached its limit of ";
constexpr char kSuffix[] = ".log";
// The limit line is shorter than this; its end is all that is read of a full file.
constexpr qint64 kTailBytes = 256;

} // namespace

TrapHistory::TrapHistory(QString directory, TrapFileSettings settings)
    : m_directory(std::move(directory)), m_settings(settings) {
    if (m_directory.isEmpty())
        m_directory = vtx::dataFolder();
}

QString TrapHistory::fileOf(const QDate& day) const {
    return QDir(m_directory)
        .filePath(QLatin1String(kPrefix) + day.toString(Qt::ISODate) + QLatin1String(kSuffix));
}

// Prints the limit in MiB with up to six significant digits: 64 MiB prints as "64", and 1.5 MiB as
// "1.5".
QString TrapHistory::limitLine(qint64 maxBytes) {
    return QLatin1String(kLimitReached) +
           QString::number(double(maxBytes) / double(TrapFileSettings::kMiB), 'g', 6) +
           QStringLiteral(" MiB: later traps of this day are shown in Trap Monitor but not "
                          "written");
}

void TrapHistory::setEnabled(bool enabled) {
    m_settings.enabled = enabled;
    if (enabled)
        return;
    // Records appended before the switch are dropped here, which is why the trap monitor flushes
    // before turning the files off.
    m_buffer.clear();
    m_file.close();
}

int TrapHistory::removeOldFiles(const QDate& today) {
    if (m_settings.keepDays <= 0)
        return 0;
    // With keepDays 30, a file dated 30 days before today is kept (it is not older than
    // oldestKept) and one dated 31 days before is removed.
    const QDate oldestKept = today.addDays(-m_settings.keepDays);
    // The entryList pattern also lets through names such as "traps-x.log". This pattern keeps only
    // names holding a date, and fromString then rejects impossible dates such as month 13.
    const QRegularExpression name(QStringLiteral("^traps-(\\d{4}-\\d{2}-\\d{2})\\.log$"));
    QDir dir(m_directory);
    int removed = 0;
    const QStringList files = dir.entryList(
        {QLatin1String(kPrefix) + QLatin1Char('*') + QLatin1String(kSuffix)}, QDir::Files);
    for (const QString& file : files) {
        const QRegularExpressionMatch match = name.match(file);
        if (!match.hasMatch())
            continue;
        const QDate day = QDate::fromString(match.captured(1), Qt::ISODate);
        if (day.isValid() && day < oldestKept && dir.remove(file))
            ++removed;
    }
    return removed;
}

bool TrapHistory::openFor(const QDate& day) {
    // A failed write closes m_file, so the next flush reaches the code below and reopens the file
    // even on the same day.
    if (m_file.isOpen() && m_day == day)
        return true;
    m_file.close();
    m_day = day;
    if (!QDir().mkpath(m_directory)) {
        m_error = QStringLiteral("cannot create ") + m_directory;
        return false;
    }
    m_file.setFileName(fileOf(day));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        m_error = m_file.errorString();
        return false;
    }
    // In append mode, size() is what earlier runs already wrote, and that counts against the day's
    // limit.
    m_size = m_file.size();
    // A file that reached its limit in an earlier run of the program stays as it is.
    m_full = false;
    if (m_size > 0) {
        QFile tail(m_file.fileName());
        // Only the end of the file is read, because the limit note is the last line. A file
        // shorter than kTailBytes is read from 0.
        if (tail.open(QIODevice::ReadOnly) && tail.seek(qMax(qint64(0), m_size - kTailBytes)))
            m_full = tail.readAll().contains(kLimitReached);
    }
    return true;
}

TrapHistory::~TrapHistory() {
    flush();
}

void TrapHistory::append(const QDate& day, const QString& when, const QString& agent, int generic,
                         int specific, const QString& line) {
    if (!m_settings.enabled)
        return;
    // Writing out the old day's records before taking the new day keeps each record in the file of
    // its own date.
    if (day != m_bufferDay) {
        flush();
        m_bufferDay = day;
    }
    QString record = when + QLatin1Char('\t') + agent + QLatin1Char('\t') +
                     QString::number(generic) + QLatin1Char('\t') + QString::number(specific) +
                     QLatin1Char('\t') + line;
    // One record per line, whatever the agent sent.
    record.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    record += QLatin1Char('\n');
    m_buffer += record.toUtf8();
}

bool TrapHistory::write(const QByteArray& bytes) {
    // A short write or a failed flush closes the file and leaves m_size unchanged; openFor
    // measures the file again when it reopens it.
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_error = m_file.errorString();
        m_file.close();
        return false;
    }
    m_size += bytes.size();
    return true;
}

void TrapHistory::flush() {
    if (m_buffer.isEmpty())
        return;
    // The buffer is emptied before opening the file, so records that cannot be written (no file,
    // or the day already full) are dropped instead of piling up.
    const QByteArray bytes = std::exchange(m_buffer, QByteArray());
    if (!openFor(m_bufferDay) || m_full)
        return;
    const qint64 limit = m_settings.maxBytesPerDay;
    // A limit of 0 or less means no limit.
    if (limit <= 0 || m_size + bytes.size() <= limit) {
        if (write(bytes))
            m_error.clear();
        return;
    }
    // The whole records that fit, then the line that says the file is full, stamped with the
    // time of the first trap left out.
    const qint64 room = limit - m_size;
    // Example: limit 100, m_size 90, room 10, records of 6 bytes each with '\n' at 5 and 11.
    // lastIndexOf('\n', 9) finds 5, so fits is 6. If the first record were 15 bytes long, no '\n'
    // would lie within the first 10 bytes and fits would be 0.
    const qsizetype fits = room > 0 ? bytes.lastIndexOf('\n', qsizetype(room) - 1) + 1 : 0;
    const QByteArray rest = bytes.mid(fits);
    // The text before the first tab of the first record left out is its date and time. The four
    // tabs leave the agent, generic and specific fields empty, so the note stands where the shown
    // line would be.
    const QByteArray note =
        rest.left(rest.indexOf('\t')) + "\t\t\t\t" + limitLine(limit).toUtf8() + '\n';
    if (write(bytes.left(fits) + note))
        m_error.clear();
    // m_full is set even when the write failed. That write closed the file, so the next openFor
    // reads the tail again to decide.
    m_full = true;
}
