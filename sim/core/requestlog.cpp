/*
 * Formats request and trap log lines and writes them to a file, to standard output, or to both.
 * The format functions each build one line from a time, a unit name, a peer and the request or
 * trap fields. RequestLog::write() then sends the line to every open sink and flushes after each
 * line.
 */
#include "requestlog.h"

#include <cstdio>

namespace vtxsim {

QByteArray pduName(int pdu) {
    switch (pdu) {
    case PduGet:
        return "get";
    case PduGetNext:
        return "getnext";
    case PduResponse:
        return "response";
    case PduSet:
        return "set";
    case PduTrap:
        return "trap";
    default:
        // Unknown PDU types are named by number; for example, 7 gives "pdu7".
        return "pdu" + QByteArray::number(pdu);
    }
}

QByteArray outcomeText(const Outcome& outcome) {
    if (!outcome.answer)
        return "none:" + outcome.silentReason;
    if (outcome.errorStatus)
        return "err:" + QByteArray::number(outcome.errorStatus) + ':' +
               QByteArray::number(outcome.errorIndex);
    return "ok";
}

static QByteArray stamp(const QDateTime& time) {
    // Times are logged in UTC with milliseconds, whatever the local time zone.
    return time.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

QByteArray formatRequestLine(const QDateTime& time, const QByteArray& unit, bool broadcast,
                             const QByteArray& sender, quint16 port, const Request& request,
                             const QByteArray& result) {
    QByteArray line = stamp(time) + ' ' + unit + (broadcast ? " bcast " : " in ") + sender + ':' +
                      QByteArray::number(port) + ' ' + escapeText(request.community) + ' ' +
                      pduName(request.pdu) + ' ' + QByteArray::number(request.requestId) + ' ' +
                      result;
    for (const Binding& b : request.bindings) {
        line += ' ' + escapeText(b.oid);
        // Binding values are logged only for set and response PDUs; other lines show the OIDs
        // only.
        if (request.pdu == PduSet || request.pdu == PduResponse)
            line += '=' + formatValue(b.value);
    }
    return line;
}

QByteArray formatTrapLine(const QDateTime& time, const QByteArray& unit,
                          const QByteArray& destination, const QByteArray& community, int generic,
                          int specific, bool sent) {
    // The destination port is written as 162 on every trap line.
    return stamp(time) + ' ' + unit + " out " + destination + ":162 " + escapeText(community) +
           " trap " + QByteArray::number(generic) + '/' + QByteArray::number(specific) +
           (sent ? " sent" : " failed");
}

bool RequestLog::openFile(const QString& path, QString* error) {
    m_file.setFileName(path);
    // Append mode keeps the lines of earlier runs in the file.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        *error = m_file.errorString();
        return false;
    }
    return true;
}

void RequestLog::write(const QByteArray& line) {
    // Either sink may be off; when both are off, the line is dropped.
    if (m_file.isOpen()) {
        m_file.write(line + '\n');
        m_file.flush(); // tests read the file while the simulator runs
    }
    if (m_stdout) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

} // namespace vtxsim
