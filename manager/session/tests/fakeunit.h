// A unit as the session tests see it through a RecordingChannel: it answers every GetRequest
// from a few values of its own and plain defaults, at once, unless a fault says otherwise.
#pragma once

#include "manager/mib/mib.h"
#include "manager/session/recordingchannel.h"
#include "manager/session/snmpreply.h"

#include <QHash>

#include <optional>

struct FakeUnit {
    enum class Fault {
        None,
        Silent,
        Duplicated,   // every reply comes twice
        OtherAddress, // the replies come from another address
        OtherPort,    // the replies come from another port than 161
        WrongType,    // the first value of the fault batch has another type than asked
        ErrorStatus,  // the fault batch is answered with an SNMP error
        OneValue,     // the fault batch is answered with its first value only
        ShortMac,     // a MAC address of 5 bytes
        LateToResend, // each reply of the fault batch comes when the batch is sent again
        EarlierRead,  // before each reply of the fault batch, one to a request of an earlier read
    };

    QString address = QStringLiteral("10.77.3.5");
    QString firmware = QStringLiteral("Version: 5.1.3");
    QString systemName = QStringLiteral("TamlinNET AP E");
    int level = 1;
    Fault fault = Fault::None;
    mib::ReadBatch faultBatch = mib::ReadBatch::Second;
    // Replies it sent, the duplicates and the ones to earlier reads included.
    int replies = 0;

    // Answers the requests of `channel` as the requests of `batch`.
    void serve(RecordingChannel& channel, mib::ReadBatch batch) {
        channel.onRequest = [this, &channel, batch](const RecordingChannel::Request& request) {
            answer(channel, batch, request);
        };
    }

    SnmpReply replyTo(mib::ReadBatch batch, const RecordingChannel::Request& request) const {
        const bool faulty = batch == faultBatch;
        SnmpReply reply;
        reply.requestId = request.requestId;
        reply.from = fault == Fault::OtherAddress ? QStringLiteral("10.77.3.99") : address;
        reply.fromPort = fault == Fault::OtherPort ? 1161 : 161;
        reply.snmpError = faulty && fault == Fault::ErrorStatus ? 5 : 0;
        for (const QString& oid : request.oids) {
            reply.bindings << binding(oid);
            if (faulty && fault == Fault::OneValue)
                break;
        }
        if (faulty && fault == Fault::WrongType && !reply.bindings.isEmpty()) {
            SnmpReply::Binding& first = reply.bindings.first();
            const bool number = first.type == SNMP_TYPE_INTEGER;
            first.type = number ? SNMP_TYPE_OCTETS : SNMP_TYPE_INTEGER;
            first.octets = number ? std::optional<QByteArray>("7") : std::nullopt;
        }
        return reply;
    }

private:
    void answer(RecordingChannel& channel, mib::ReadBatch batch,
                const RecordingChannel::Request& request) {
        if (fault == Fault::Silent)
            return;
        const bool faulty = batch == faultBatch;
        if (faulty && fault == Fault::LateToResend) {
            const bool held = m_held.contains(int(batch));
            const RecordingChannel::Request earlier = m_held.value(int(batch));
            m_held.insert(int(batch), request);
            if (held)
                deliver(channel, replyTo(batch, earlier));
            return;
        }
        if (faulty && fault == Fault::EarlierRead) {
            // Another firmware, so that a reply taken by mistake shows.
            FakeUnit before = *this;
            before.firmware = QStringLiteral("Version: 9.9");
            before.fault = Fault::None;
            SnmpReply stale = before.replyTo(batch, request);
            stale.requestId = request.requestId + 1000;
            deliver(channel, stale);
        }
        const SnmpReply reply = replyTo(batch, request);
        deliver(channel, reply);
        if (fault == Fault::Duplicated)
            deliver(channel, reply);
    }

    void deliver(RecordingChannel& channel, const SnmpReply& reply) {
        ++replies;
        channel.reply(reply);
    }

    SnmpReply::Binding binding(const QString& oid) const {
        const mib::OidMatch match = mib::byOid(oid);
        SnmpReply::Binding b;
        b.oid = oid.toLatin1();
        const mib::SnmpType type = match ? match.object->type : mib::SnmpType::Integer;
        b.type = int(type);
        const std::string_view name = match ? match.object->name : std::string_view();
        if (type == mib::SnmpType::Integer) {
            b.number = name == "sysCurrentRights" ? level : 1;
            return b;
        }
        if (name == "vtxMacAddress")
            b.octets =
                QByteArray::fromHex(fault == Fault::ShortMac ? "0020a60a03" : "0020a60a0305");
        else if (name == "vtxFirmwareVersion")
            b.octets = firmware.toLatin1();
        else if (name == "vtxSystemName")
            b.octets = systemName.toLatin1();
        else if (type == mib::SnmpType::IpAddress)
            b.octets = QByteArray::fromHex("0a4d0305");
        else
            b.octets = QByteArray("text");
        return b;
    }

    QHash<int, RecordingChannel::Request> m_held;
};
