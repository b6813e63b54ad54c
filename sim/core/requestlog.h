// The request log: one line per message a unit received and per trap it sent.
#pragma once

#include "agent.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

namespace vtxsim {

// Line format (fields separated by one blank; texts percent-escaped, see sim/README.md):
//   <time> <unit> in|bcast <sender:port> <community> get|getnext|set|response|trap <request-id>
//   <result> <binding>... <time> <unit> out <destination:162> <community> trap <generic>/<specific>
//   sent|failed
QByteArray formatRequestLine(const QDateTime& time, const QByteArray& unit, bool broadcast,
                             const QByteArray& sender, quint16 port, const Request& request,
                             const QByteArray& result);
QByteArray formatTrapLine(const QDateTime& time, const QByteArray& unit,
                          const QByteArray& destination, const QByteArray& community, int generic,
                          int specific, bool sent);
// ok | err:<status>:<index> | none:<reason>
QByteArray outcomeText(const Outcome& outcome);
QByteArray pduName(int pdu);

class RequestLog {
public:
    bool openFile(const QString& path, QString* error);
    void setStdout(bool on) { m_stdout = on; }
    bool enabled() const { return m_stdout || m_file.isOpen(); }
    void write(const QByteArray& line);

private:
    QFile m_file;
    bool m_stdout = false;
};

} // namespace vtxsim
