// SnmpConnection: the SNMP layer of one handle. Owns the packet buffer and the binding area,
// encodes what the caller sends, decodes what arrives and calls the caller back.
#pragma once

#include "codec.h"
#include "snmplink.h"
#include "udpendpoint.h"

#include <memory>

namespace snmplink {

struct Callbacks {
    intptr_t userValue = 0;
    SnmpConnectCallback connect = nullptr;
    SnmpResponseCallback response = nullptr;
    SnmpTrapCallback trap = nullptr;
    SnmpSentCallback sent = nullptr;
    SnmpErrorCallback error = nullptr;
};

class SnmpConnection final : public EndpointListener {
public:
    SnmpConnection(SnmpHandle handle, const Callbacks& callbacks);
    ~SnmpConnection();
    SnmpConnection(const SnmpConnection&) = delete;
    SnmpConnection& operator=(const SnmpConnection&) = delete;

    SnmpHandle handle() const { return handle_; }
    int32_t state() const { return endpoint_->state(); }
    const UdpEndpoint& endpoint() const { return *endpoint_; }

    bool open(int32_t flags, const char* localAddress, uint16_t localPort);
    bool close(bool immediate) { return endpoint_->close(immediate); }
    int32_t setReceiveBuffer(int32_t bytes) { return endpoint_->setReceiveBuffer(bytes); }
    uint32_t droppedDatagrams() const { return endpoint_->droppedDatagrams(); }

    // Encodes and queues a request or response; several datagrams when the bindings overflow.
    void sendMessage(const char* host, uint16_t port, const char* community, int messageType,
                     int32_t requestId, int32_t errorStatus, uint16_t errorIndex,
                     const codec::Bindings& bindings);
    void sendTrap(const char* host, uint16_t port, const char* community, const char* enterprise,
                  const char* agentAddress, int32_t genericTrap, int32_t specificTrap,
                  uint32_t timeStamp, const codec::Bindings& bindings);

    // Keeps the connection alive across a call into it; the outermost exit of a closed
    // connection releases it (removes the handle and deletes the connection).
    class Busy {
    public:
        explicit Busy(SnmpConnection* c) : c_(c) { c_->enterEvent(); }
        ~Busy() { c_->leaveEvent(); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        SnmpConnection* c_;
    };

    // EndpointListener
    void endpointConnected(const char* localAddress, uint16_t localPort,
                           const char* localHostName, uint32_t maxDatagram) override;
    void datagramReceived(const uint8_t* data, size_t length, const char* senderAddress,
                          uint16_t senderPort) override;
    void datagramSent(int32_t dataTag) override;
    void endpointError(int32_t code, const char* text) override;
    void enterEvent() override { ++depth_; }
    void leaveEvent() override;

private:
    void reportBuildFailure(codec::BuildStatus status);

    SnmpHandle handle_;
    Callbacks callbacks_;
    UdpEndpoint* endpoint_; // deleted later: it may be inside one of its own events
    uint16_t bufferSize_ = 0;
    std::unique_ptr<uint8_t[]> packet_;
    std::unique_ptr<SnmpObjectValue[]> area_; // pointer-aligned binding area
    int depth_ = 0;
};

} // namespace snmplink
