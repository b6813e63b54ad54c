#include "manager/monitor/traphistory.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

TrapHistory::TrapHistory(QString directory) : m_directory(std::move(directory)) {
    if (m_directory.isEmpty())
        m_directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TrapHistory::fileOf(const QDate& day) const {
    return QDir(m_directory)
        .filePath(QStringLiteral("traps-") + day.toString(Qt::ISODate) + QStringLiteral(".log"));
}

bool TrapHistory::openFor(const QDate& day) {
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
    return true;
}

TrapHistory::~TrapHistory() {
    flush();
}

void TrapHistory::append(const QDate& day, const QString& when, const QString& agent, int generic,
                         int specific, const QString& line) {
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

void TrapHistory::flush() {
    if (m_buffer.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_buffer, QByteArray());
    if (!openFor(m_bufferDay))
        return;
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_error = m_file.errorString();
        m_file.close();
        return;
    }
    m_error.clear();
}
