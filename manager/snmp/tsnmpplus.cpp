/*
 * Wraps one snmplink connection in TSnmpPlus and turns the library's C callbacks into the
 * instance's std::function events. Each instance registers under a fresh id in a process-wide,
 * mutex-guarded map when constructed and leaves it when destroyed. That id, not the address, is
 * the user value given to ConnectSnmp1, so every callback looks the instance up first and does
 * nothing when it is gone or has no handler set. Requests hand the library host and community as
 * Latin-1 cut to 255 characters, on the handle that Connect sets and Disconnect clears.
 */
#include "tsnmpplus.h"

#include <QByteArray>

#include <mutex>
#include <unordered_map>

namespace {

// The user value handed to the library is an id, never the instance's address: notices of a
// connection that outlives its instance (a graceful close under way) find no one and are
// dropped. Ids are not reused.
struct Instances {
    std::mutex lock;
    std::unordered_map<intptr_t, TSnmpPlus*> live;
    intptr_t next = 1;
};

Instances& instances() {
    static Instances* all = new Instances; // late notices may come while statics are torn down
    return *all;
}

// Host and community pass through 256-character buffers: at most 255 characters each.
QByteArray limited(const QString& text) { return text.toLatin1().left(255); }

// A null string from the library becomes an empty QString.
QString text(const char* s) { return QString::fromLatin1(s ? s : ""); }

} // namespace

// The library calls these with the instance's id as the user value; each turns the call into
// the instance's event on the spot, so handlers may read the binding arrays and call back in.
struct TSnmpPlusCallbacks {
    // The lock is held only for the lookup. The handler then runs unlocked, so it may construct or
    // destroy other instances without deadlocking on this mutex.
    static TSnmpPlus* of(intptr_t user) {
        Instances& all = instances();
        std::lock_guard guard(all.lock);
        const auto it = all.live.find(user);
        return it == all.live.end() ? nullptr : it->second;
    }

    static void connect(SnmpHandle, intptr_t user, const char* localAddress, uint32_t localPort,
                        const char*, uint32_t bufferSize) {
        TSnmpPlus* self = of(user);
        // The local address is cut to 255 characters, and the port and buffer size are narrowed to
        // 16 bits.
        if (self && self->OnConnect)
            self->OnConnect(self, text(localAddress).left(255), quint16(localPort),
                            quint16(bufferSize));
    }
    static void response(SnmpHandle, intptr_t user, const char* community, int32_t requestId,
                         int32_t errorStatus, int32_t errorIndex, int32_t messageType,
                         int32_t nObjects, SnmpObjectId* ids, SnmpObjectValue* values,
                         SnmpObjectType* types, const char* sender, uint32_t senderPort) {
        TSnmpPlus* self = of(user);
        // errorIndex reaches OnRecv masked to its low 16 bits.
        if (self && self->OnRecv)
            self->OnRecv(self, text(community), requestId, errorStatus, errorIndex & 0xFFFF,
                         messageType, nObjects, ids, values, types, text(sender),
                         quint16(senderPort));
    }
    static void trap(SnmpHandle, intptr_t user, const char* community, const char* enterprise,
                     const char* agent, int32_t generic, int32_t specific, uint32_t timeStamp,
                     int32_t nObjects, SnmpObjectId* ids, SnmpObjectValue* values,
                     SnmpObjectType* types, const char* sender, uint32_t senderPort) {
        TSnmpPlus* self = of(user);
        if (self && self->OnRecvTrap)
            self->OnRecvTrap(self, text(community), text(enterprise), text(agent), generic,
                             specific, timeStamp, nObjects, ids, values, types, text(sender),
                             quint16(senderPort));
    }
    static void sent(SnmpHandle, intptr_t user, int32_t tag) {
        TSnmpPlus* self = of(user);
        if (self && self->OnSend)
            self->OnSend(self, tag);
    }
    static void error(SnmpHandle, intptr_t user, int32_t code, const char* description) {
        TSnmpPlus* self = of(user);
        if (self && self->OnException)
            self->OnException(self, code, text(description).left(255));
    }
};

// The instance is registered before any connection exists, so its id is in the map by the time
// Connect hands it to the library.
TSnmpPlus::TSnmpPlus(QObject* owner) : QObject(owner) {
    Instances& all = instances();
    std::lock_guard guard(all.lock);
    id_ = all.next++;
    all.live.emplace(id_, this);
}

TSnmpPlus::~TSnmpPlus() {
    {
        Instances& all = instances();
        std::lock_guard guard(all.lock);
        all.live.erase(id_);
    }
    OnConnect = nullptr;
    OnException = nullptr;
    OnRecv = nullptr;
    OnRecvTrap = nullptr;
    OnSend = nullptr;
    // CloseSnmp with 1 closes at once, as the header promises for the destructor.
    if (handle_)
        CloseSnmp(handle_, 1);
}

int TSnmpPlus::liveInstances() {
    Instances& all = instances();
    std::lock_guard guard(all.lock);
    return int(all.live.size());
}

bool TSnmpPlus::Connect(int flags, const QString& localAddress, quint16 localPort) {
    const QByteArray address = localAddress.toLatin1();
    // An empty local address is passed as null, meaning any address, and the instance id goes in
    // as the user value.
    handle_ = ConnectSnmp1(id_, flags, address.isEmpty() ? nullptr : address.constData(), localPort,
                           &TSnmpPlusCallbacks::connect, &TSnmpPlusCallbacks::response,
                           &TSnmpPlusCallbacks::trap, &TSnmpPlusCallbacks::sent,
                           &TSnmpPlusCallbacks::error);
    // 0 means the library refused. Its error event may already have fired before this returns, as
    // the port-in-use test expects.
    return handle_ != 0;
}

int TSnmpPlus::Disconnect(int immediate) {
    // handle_ is cleared whatever the result. A graceful close then goes on inside the library
    // with no handle kept here, and its later notices still reach this instance through the id
    // until it is destroyed.
    const int result = handle_ ? CloseSnmp(handle_, immediate) : 0;
    handle_ = 0;
    return result;
}

int TSnmpPlus::SetReceiveBuffer(int bytes) {
    // SetReceiveBuffer and droppedDatagrams both return 0 without a connection.
    return handle_ ? SetReceiveBufferSnmp(handle_, bytes) : 0;
}

quint32 TSnmpPlus::droppedDatagrams() const {
    return handle_ ? DroppedDatagramsSnmp(handle_) : 0;
}

int TSnmpPlus::GetRequest(const QString& host, quint16 port, const QString& community,
                          int requestId, int nObjects, SnmpObjectId* objectId) {
    // The temporary QByteArrays from limited() live until the end of the full expression, so their
    // pointers stay valid for the whole call.
    return SendGetRequestSnmp(handle_, limited(host).constData(), port,
                              limited(community).constData(), requestId, nObjects, objectId);
}

int TSnmpPlus::GetNextRequest(const QString& host, quint16 port, const QString& community,
                              int requestId, int nObjects, SnmpObjectId* objectId) {
    return SendGetNextRequestSnmp(handle_, limited(host).constData(), port,
                                  limited(community).constData(), requestId, nObjects, objectId);
}

int TSnmpPlus::SetRequest(const QString& host, quint16 port, const QString& community,
                          int requestId, int nObjects, SnmpObjectId* objectId,
                          SnmpObjectValue* objectValue, SnmpObjectType* objectType) {
    return SendSetRequestSnmp(handle_, limited(host).constData(), port,
                              limited(community).constData(), requestId, nObjects, objectId,
                              objectValue, objectType);
}
