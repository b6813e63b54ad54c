/*
 * Implements the test peer and raw-datagram helpers declared in peer.h. Peer registers five static
 * callbacks with ConnectSnmp1 and passes its own address as the user value. Each callback casts
 * that value back and appends what arrived to the peer's vectors, then runs the matching hook
 * where one exists. Responder uses the response hook to answer requests. OutBindings builds the
 * parallel id, value and type arrays the send call takes, storing counted records in the same
 * layout copyBindings reads. The BER helpers hand-encode SNMPv1 messages, and RawSocket sends and
 * receives them on loopback without the library.
 */
#include "peer.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each callback recovers its Peer this way, so the Peer must stay at the address it had when
// ConnectSnmp1 was called; copying is deleted for that reason.
Peer* peerOf(intptr_t user) { return reinterpret_cast<Peer*>(user); }

std::vector<ReceivedBinding> copyBindings(int32_t n, SnmpObjectId* ids, SnmpObjectValue* values,
                                          SnmpObjectType* types) {
    std::vector<ReceivedBinding> out;
    for (int32_t i = 0; i < n; ++i) {
        ReceivedBinding b;
        b.oid = QString::fromLatin1(ids[i]);
        b.type = types[i];
        switch (types[i]) {
        case SNMP_TYPE_OCTETS:
        case SNMP_TYPE_OPAQUE:
        case SNMP_TYPE_OID:
        case SNMP_TYPE_IPADDRESS: {
            // A pointer-typed value points to a record whose first two octets hold the length, low
            // octet first. For example, 06 00 followed by six octets yields a 6-byte array. Every
            // other type is taken as the number itself.
            const auto* record = reinterpret_cast<const uint8_t*>(values[i]);
            const int length = record[0] | (record[1] << 8);
            b.octets = QByteArray(reinterpret_cast<const char*>(record + 2), length);
            break;
        }
        default:
            b.number = values[i];
        }
        out.push_back(b);
    }
    return out;
}

void connectCb(SnmpHandle, intptr_t user, const char* address, uint32_t port, const char*,
               uint32_t bufferSize) {
    Peer* p = peerOf(user);
    // Sets connected, which waitConnected polls, along with the local address, port and buffer
    // size reported at connect time.
    p->connected = true;
    p->localAddress = QString::fromLatin1(address);
    p->localPort = uint16_t(port);
    p->bufferSize = bufferSize;
}

void responseCb(SnmpHandle, intptr_t user, const char* community, int32_t requestId,
                int32_t errorStatus, int32_t errorIndex, int32_t messageType, int32_t n,
                SnmpObjectId* ids, SnmpObjectValue* values, SnmpObjectType* types,
                const char* sender, uint32_t senderPort) {
    Peer* p = peerOf(user);
    Received r;
    r.community = QString::fromLatin1(community);
    r.requestId = requestId;
    r.errorStatus = errorStatus;
    r.errorIndex = errorIndex;
    r.messageType = messageType;
    r.sender = QString::fromLatin1(sender);
    r.senderPort = uint16_t(senderPort);
    r.bindings = copyBindings(n, ids, values, types);
    // The record is stored before the hook runs, so onResponse already finds it in responses.
    p->responses.push_back(r);
    if (p->onResponse)
        p->onResponse(*p, r);
}

void trapCb(SnmpHandle, intptr_t user, const char* community, const char* enterprise,
            const char* agent, int32_t generic, int32_t specific, uint32_t timeStamp, int32_t n,
            SnmpObjectId* ids, SnmpObjectValue* values, SnmpObjectType* types,
            const char* sender, uint32_t senderPort) {
    Received r;
    r.messageType = SNMP_MSG_TRAP;
    r.community = QString::fromLatin1(community);
    r.enterprise = QString::fromLatin1(enterprise);
    r.agent = QString::fromLatin1(agent);
    r.generic = generic;
    r.specific = specific;
    r.timeStamp = timeStamp;
    r.sender = QString::fromLatin1(sender);
    r.senderPort = uint16_t(senderPort);
    r.bindings = copyBindings(n, ids, values, types);
    // Traps are only recorded, because Peer has no trap hook.
    peerOf(user)->traps.push_back(r);
}

void sentCb(SnmpHandle, intptr_t user, int32_t tag) {
    Peer* p = peerOf(user);
    p->sent.push_back(tag);
    if (p->onSent)
        p->onSent(*p, tag);
}

void errorCb(SnmpHandle, intptr_t user, int32_t code, const char* text) {
    Peer* p = peerOf(user);
    p->errors.emplace_back(code, QString::fromLatin1(text));
    if (p->onError)
        p->onError(*p, code);
}

} // namespace

Peer::Peer(const char* address, uint16_t port, int32_t flags) {
    // this is passed as the user value for all five callbacks.
    handle = ConnectSnmp1(reinterpret_cast<intptr_t>(this), flags, address, port, connectCb,
                          responseCb, trapCb, sentCb, errorCb);
}

Peer::~Peer() {
    // A zero handle, left when ConnectSnmp1 gave none, skips CloseSnmp.
    if (handle)
        CloseSnmp(handle, 1);
}

Responder::Responder() {
    peer.onResponse = [this](Peer& p, const Received& r) {
        // A message of type response is recorded by the peer but not answered, so only requests
        // get a reply.
        if (r.messageType == SNMP_MSG_RESPONSE)
            return;
        OutBindings out;
        for (const ReceivedBinding& b : r.bindings)
            out.integer(b.oid.toLatin1().constData(), SNMP_TYPE_INTEGER, 7);
        // answers, errorStatus and errorIndex are read on each request, so values set after
        // construction apply. With answers 0 nothing is sent, and with 2 the same GetResponse goes
        // out twice.
        for (int i = 0; i < answers; ++i)
            SendGetResponseSnmp(p.handle, r.sender.toLatin1().constData(), r.senderPort,
                                r.community.toLatin1().constData(), r.requestId, errorStatus,
                                errorIndex, out.count(), out.ids(), out.values(), out.types());
    };
}

void OutBindings::add(const char* oid, int32_t type, SnmpObjectValue v) {
    texts_.emplace_back(oid);
    // ids_ is rebuilt from every stored text after each add. It therefore holds one pointer per
    // text, in order, even after texts_ has reallocated.
    ids_.clear();
    for (QByteArray& t : texts_)
        ids_.push_back(t.data());
    values_.push_back(v);
    types_.push_back(type);
}

void OutBindings::integer(const char* oid, int32_t type, qint64 value) {
    add(oid, type, SnmpObjectValue(value));
}

void OutBindings::octets(const char* oid, int32_t type, const QByteArray& bytes) {
    // A record is a two-byte length with the low octet first, then the bytes, then a NUL, which is
    // the layout copyBindings reads back. For example, 300 bytes give 2C 01 as the first two
    // octets.
    QByteArray record;
    record.append(char(bytes.size() & 0xFF));
    record.append(char((bytes.size() >> 8) & 0xFF));
    record.append(bytes);
    record.append('\0');
    records_.push_back(record);
    // The bytes of a QByteArray stay where they are when the vector moves its elements.
    add(oid, type, reinterpret_cast<SnmpObjectValue>(records_.back().constData()));
}

void OutBindings::null(const char* oid) { add(oid, SNMP_TYPE_NULL, 0); }

QByteArray berTlv(uint8_t tag, const QByteArray& content) {
    QByteArray out(1, char(tag));
    const auto n = size_t(content.size());
    // Lengths under 128 take one octet. Longer ones take 0x80 plus the number of big-endian length
    // octets that follow, so 300 gives 82 01 2C.
    if (n < 128) {
        out.append(char(n));
    } else {
        QByteArray digits;
        for (size_t v = n; v; v >>= 8)
            digits.prepend(char(v & 0xFF));
        out.append(char(0x80 | digits.size())).append(digits);
    }
    return out + content;
}

QByteArray berInteger(int32_t value) {
    QByteArray octets;
    // For example, -129 starts as FF FF FF 7F and shrinks to FF 7F. 128 starts as 00 00 00 80 and
    // stops at 00 80, because 80 alone would read as negative.
    for (int shift = 24; shift >= 0; shift -= 8)
        octets.append(char((uint32_t(value) >> shift) & 0xFF));
    // Minimal two's complement: drop leading octets that only repeat the sign.
    while (octets.size() > 1 && ((octets[0] == 0 && !(octets[1] & 0x80)) ||
                                 (octets[0] == char(0xFF) && (octets[1] & 0x80))))
        octets.remove(0, 1);
    return berTlv(0x02, octets);
}

QByteArray rawMessage(uint8_t pduTag, int32_t requestId, const QByteArray& bindings) {
    // The PDU holds the request ID, error status 0, error index 0 and the binding sequence. The
    // message wraps version 0 and the community "public" around it.
    const QByteArray pdu =
        berInteger(requestId) + berInteger(0) + berInteger(0) + berTlv(0x30, bindings);
    return berTlv(0x30, berInteger(0) + berTlv(0x04, "public") + berTlv(pduTag, pdu));
}

QByteArray rawTrap(const QByteArray& bindings) {
    const QByteArray fields = QByteArray::fromHex("06072B06010401A112" // 1.3.6.1.4.1.4242
                                                  "40040A010203"       // 10.1.2.3
                                                  "020106020103430204D2");
    // The fixed fields come before the binding sequence inside the 0xA4 PDU, under version 0 and
    // the community "public".
    return berTlv(0x30, berInteger(0) + berTlv(0x04, "public") +
                            berTlv(0xA4, fields + berTlv(0x30, bindings)));
}

QByteArray rawTextBinding(const QByteArray& text) {
    // The fixed OID encoding is followed by the text as an OCTET STRING (tag 0x04), both inside
    // one SEQUENCE.
    return berTlv(0x30, QByteArray::fromHex("06082B06010201010600") + berTlv(0x04, text));
}

RawSocket::RawSocket() {
    // The socket is non-blocking, so receive() can retry recv from inside qWaitFor without
    // stalling event processing.
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    // The bind used port 0, so the system chose the port, and getsockname read it back into the
    // address.
    port_ = ntohs(a.sin_port);
}

RawSocket::~RawSocket() { ::close(fd_); }

void RawSocket::sendTo(uint16_t port, const QByteArray& datagram) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ::sendto(fd_, datagram.constData(), size_t(datagram.size()), 0,
             reinterpret_cast<sockaddr*>(&a), sizeof a);
}

// All messages share the one destination address. sendmmsg may accept fewer datagrams than
// offered, so the loop resubmits the rest. It stops at the first call that sends none or fails.
// The return value is the number of datagrams accepted.
int RawSocket::sendBurst(uint16_t port, const std::vector<QByteArray>& datagrams) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    std::vector<iovec> parts(datagrams.size());
    std::vector<mmsghdr> messages(datagrams.size());
    for (size_t i = 0; i < datagrams.size(); ++i) {
        parts[i].iov_base = const_cast<char*>(datagrams[i].constData());
        parts[i].iov_len = size_t(datagrams[i].size());
        messages[i] = mmsghdr{};
        messages[i].msg_hdr.msg_name = &a;
        messages[i].msg_hdr.msg_namelen = sizeof a;
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    size_t done = 0;
    while (done < messages.size()) {
        const int n = ::sendmmsg(fd_, messages.data() + done, unsigned(messages.size() - done), 0);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return int(done);
}

QByteArray RawSocket::receive(int ms) {
    QByteArray out;
    (void)QTest::qWaitFor(
        [&] {
            // 70000 octets is more than any UDP payload. When nothing is queued, recv fails at
            // once, and qWaitFor keeps processing events and retrying until a datagram arrives or
            // ms pass. A zero-length datagram also gives an empty result.
            char buf[70000];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n >= 0)
                out = QByteArray(buf, int(n));
            return n >= 0;
        },
        ms);
    return out;
}
