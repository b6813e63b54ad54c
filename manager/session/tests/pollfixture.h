// A poll's channel without a socket, and replies as a unit would send them.
#pragma once

#include "manager/session/pollchannel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Records every request in order; replies are handed in through reply().
struct RecordingPollChannel : PollChannel {
    struct Request {
        RequestKind kind;
        QString address;
        QString community;
        int id;
        QStringList oids;
    };
    QList<Request> requests;
    ReplyHandler handler;

    void send(RequestKind kind, const QString& address, const QString& community, int requestId,
              const QStringList& oids) override {
        requests << Request{kind, address, community, requestId, oids};
    }
    void setReplyHandler(ReplyHandler h) override { handler = std::move(h); }
};

// One GetResponse: OIDs with their values and types. The arrays live as long as this object.
class ScriptedReply {
public:
    explicit ScriptedReply(int requestId, const QString& from = QStringLiteral("10.77.5.1"),
                           quint16 port = 161)
        : m_requestId(requestId), m_from(from), m_port(port) {}

    ScriptedReply& number(const QString& oid, qint64 value,
                          SnmpObjectType type = SNMP_TYPE_INTEGER) {
        return add(oid, SnmpObjectValue(value), type, -1);
    }
    // A counted value: 16-bit little-endian length, the octets and a NUL.
    ScriptedReply& octets(const QString& oid, const QByteArray& text,
                          SnmpObjectType type = SNMP_TYPE_OCTETS) {
        QByteArray record;
        record.append(char(text.size() & 0xFF)).append(char(text.size() >> 8));
        record.append(text).append('\0');
        m_records << record;
        return add(oid, 0, type, m_records.size() - 1);
    }
    ScriptedReply& null(const QString& oid) { return add(oid, 0, SNMP_TYPE_NULL, -1); }
    ScriptedReply& status(int snmpError) {
        m_error = snmpError;
        return *this;
    }

    // Valid while this object lives and is not changed.
    MonitorReply reply() {
        m_ids.clear();
        for (QByteArray& text : m_oidTexts)
            m_ids << text.data();
        for (qsizetype i = 0; i < m_values.size(); ++i)
            if (m_recordOf[i] >= 0)
                m_values[i] = reinterpret_cast<SnmpObjectValue>(m_records[m_recordOf[i]].constData());
        return MonitorReply{m_requestId,     m_error,         int(m_ids.size()), m_ids.data(),
                            m_values.data(), m_types.data(), m_from,            m_port};
    }

private:
    ScriptedReply& add(const QString& oid, SnmpObjectValue value, SnmpObjectType type,
                       qsizetype record) {
        m_oidTexts << oid.toLatin1();
        m_values << value;
        m_types << type;
        m_recordOf << record;
        return *this;
    }

    int m_requestId;
    QString m_from;
    quint16 m_port;
    int m_error = 0;
    QList<QByteArray> m_oidTexts;
    QList<QByteArray> m_records;
    QList<SnmpObjectId> m_ids;
    QList<SnmpObjectValue> m_values;
    QList<SnmpObjectType> m_types;
    QList<qsizetype> m_recordOf;
};
