/*
 * Translates one UdpEndpoint's listener notices (connected, datagram received or sent, error) into
 * the caller's callbacks for one handle. Outgoing bindings are encoded by codec into packet_ and
 * queued on the endpoint, one datagram per build. Incoming datagrams are decoded into area_. Both
 * buffers are sized when the endpoint connects. depth_ counts nested entries made through Busy and
 * through the endpoint's events, and the last exit of a closed connection deletes the object.
 */
#include "snmpconnection.h"

#include "registry.h"
#include "socketerrors.h"

#include <algorithm>
#include <new>

namespace snmplink {

SnmpConnection::SnmpConnection(SnmpHandle handle, const Callbacks& callbacks)
    : handle_(handle), callbacks_(callbacks), endpoint_(new UdpEndpoint(this)) {}

SnmpConnection::~SnmpConnection() {
    endpoint_->detach();
    endpoint_->close(true);
    endpoint_->deleteLater();
}

bool SnmpConnection::open(int32_t flags, const char* localAddress, uint16_t localPort) {
    return endpoint_->open(flags, localAddress, localPort);
}

void SnmpConnection::leaveEvent() {
    // Only the outermost exit releases the connection. Removal comes before delete, so no lookup
    // by handle can return a freed connection.
    if (--depth_ == 0 && endpoint_->state() == UdpEndpoint::Closed) {
        removeConnection(handle_);
        delete this;
    }
}

void SnmpConnection::endpointConnected(const char* localAddress, uint16_t localPort,
                                       const char* localHostName, uint32_t maxDatagram) {
    // The size is clamped to 512..65535 so it fits bufferSize_. With the default 65507, packet_
    // has 65507 octets and area_ has enough SnmpObjectValue slots to cover as many octets, rounded
    // up.
    const uint32_t size = std::min<uint32_t>(std::max<uint32_t>(512, maxDatagram), 0xFFFF);
    // The buffers only grow; a later connect with a smaller maximum keeps the larger ones.
    if (size > bufferSize_) {
        packet_.reset(new (std::nothrow) uint8_t[size]);
        area_.reset(new (std::nothrow) SnmpObjectValue[(size + sizeof(SnmpObjectValue) - 1) /
                                                       sizeof(SnmpObjectValue)]);
        // Both buffers are dropped together, so bufferSize_ 0 means neither exists. The connection
        // is then closed and the connect callback is never made.
        if (!packet_ || !area_) {
            packet_.reset();
            area_.reset();
            bufferSize_ = 0;
            endpointError(errors::kNoPacketBuffer.code, errors::kNoPacketBuffer.text);
            endpoint_->close(true);
            return;
        }
        bufferSize_ = uint16_t(size);
    }
    if (callbacks_.connect)
        callbacks_.connect(handle_, callbacks_.userValue, localAddress, localPort, localHostName,
                           bufferSize_);
}

void SnmpConnection::datagramReceived(const uint8_t* data, size_t length,
                                      const char* senderAddress, uint16_t senderPort) {
    // Without a binding area, for example when a datagram arrives while the endpoint is still
    // connecting or after allocation failed, the datagram is dropped without notice.
    if (!area_)
        return;
    codec::Decoded d;
    const codec::DecodeStatus status =
        codec::decode(data, length, reinterpret_cast<uint8_t*>(area_.get()), bufferSize_, d);
    if (status == codec::DecodeStatus::VersionRefused) {
        endpointError(errors::kBadVersion.code, errors::kBadVersion.text);
        return;
    }
    // A decode that ran out of room is reported, and is still delivered unless the error callback
    // closed the connection.
    if (d.capacityExceeded) {
        endpointError(errors::kNoDecodeMemory.code, errors::kNoDecodeMemory.text);
        if (endpoint_->state() == UdpEndpoint::Closed)
            return; // the error callback closed the connection: nothing more for the caller
    }
    // Any other status, or a missing callback, drops the datagram silently.
    if (status == codec::DecodeStatus::Message && callbacks_.response) {
        callbacks_.response(handle_, callbacks_.userValue, d.community, d.requestId,
                            d.errorStatus, d.errorIndex, d.messageType, d.count, d.ids, d.values,
                            d.types, senderAddress, senderPort);
    } else if (status == codec::DecodeStatus::Trap && callbacks_.trap) {
        callbacks_.trap(handle_, callbacks_.userValue, d.community, d.enterprise, d.agentAddress,
                        d.genericTrap, d.specificTrap, d.timeStamp, d.count, d.ids, d.values,
                        d.types, senderAddress, senderPort);
    }
}

void SnmpConnection::datagramSent(int32_t dataTag) {
    if (callbacks_.sent)
        callbacks_.sent(handle_, callbacks_.userValue, dataTag);
}

void SnmpConnection::endpointError(int32_t code, const char* text) {
    if (callbacks_.error)
        callbacks_.error(handle_, callbacks_.userValue, code, text);
}

void SnmpConnection::reportBuildFailure(codec::BuildStatus status) {
    // NothingToSend reports nothing.
    if (status == codec::BuildStatus::TooLarge)
        endpointError(errors::kMessageTooLong.code, errors::kMessageTooLong.text);
    else if (status != codec::BuildStatus::NothingToSend)
        endpointError(errors::kBadBinding.code, errors::kBadBinding.text);
}

void SnmpConnection::sendMessage(const char* host, uint16_t port, const char* community,
                                 int messageType, int32_t requestId, int32_t errorStatus,
                                 uint16_t errorIndex, const codec::Bindings& bindings) {
    // last starts at the final binding index, and the loop continues until a build sets nextIndex
    // below 0. With a count of 0, last is -1 and no datagram is built or reported.
    int32_t last = bindings.count - 1;
    while (last >= 0) {
        codec::Built built;
        const codec::BuildStatus status =
            codec::buildMessage(packet_.get(), bufferSize_, community, messageType, requestId,
                                errorStatus, errorIndex, bindings, last, built);
        if (status != codec::BuildStatus::Ok) {
            reportBuildFailure(status);
            return;
        }
        // A queue failure has already been reported by the endpoint; the remaining bindings are
        // abandoned.
        if (!endpoint_->queueDatagram(host, port, built.start, built.length, requestId))
            return;
        last = built.nextIndex;
    }
}

void SnmpConnection::sendTrap(const char* host, uint16_t port, const char* community,
                              const char* enterprise, const char* agentAddress,
                              int32_t genericTrap, int32_t specificTrap, uint32_t timeStamp,
                              const codec::Bindings& bindings) {
    int32_t last = bindings.count - 1;
    // This is do-while, unlike sendMessage, so a trap with no bindings (last -1) still builds and
    // queues one datagram.
    do {
        codec::Built built;
        const codec::BuildStatus status =
            codec::buildTrap(packet_.get(), bufferSize_, community, enterprise, agentAddress,
                             genericTrap, specificTrap, timeStamp, bindings, last, built);
        if (status != codec::BuildStatus::Ok) {
            reportBuildFailure(status);
            return;
        }
        // The time stamp doubles as the data tag that the sent callback reports.
        if (!endpoint_->queueDatagram(host, port, built.start, built.length, int32_t(timeStamp)))
            return;
        last = built.nextIndex;
    } while (last >= 0);
}

} // namespace snmplink
