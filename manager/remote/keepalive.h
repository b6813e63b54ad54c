#pragma once

#include "manager/mib/unitidentity.h"
#include "manager/remote/keepalivelink.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class ListedUnits;
class TSnmpPlus;
class TpingThread;

// Keep-alive monitoring, the user-interface thread's side: owns the worker thread (see
// TpingThread for the contract), carries out what the worker asks (the probe through
// SnmpPlus_keep, marking a unit that failed, the lamp's hint) and handles the component's
// events. Lives on the user-interface thread, like the component and the unit list.
class KeepAlive : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kAgentPort = 161;
    static QString hintFor(const QString& address);

    // `units` and `SnmpPlus_keep` must outlive this object; the component's receive and send
    // events are taken over. `community` gives the text of the community box when a probe goes.
    KeepAlive(ListedUnits& units, TSnmpPlus& SnmpPlus_keep, std::function<QString()> community,
              QObject* parent = nullptr);
    // Stops the worker first.
    ~KeepAlive() override;

    // Starts the worker thread (once); it checks only while the settings enable it.
    void start();
    // The program closes: the worker ends within one step, its thread is joined.
    void stop();
    bool running() const { return m_thread.isRunning(); }

    // KeepEnable, the keep timeout and the keep interval; the worker reads them on its next pass.
    void setSettings(bool enable, int timeoutMs, qint64 intervalMs);

    // The component's events (exposed for tests; the constructor connects them).
    void SnmpPlus_keepSend(int requestId);
    void SnmpPlus_KeepRecv(int requestId, int snmpError, const QString& from, quint16 port,
                           std::span<const mib::ReplyBinding> bindings);

protected:
    // Sends the probe (sysObjectID, sysLocation) through the component; tests put a fake unit
    // in its place.
    virtual void sendProbe(const QString& address, const QString& community, int requestId);

signals:
    // "Last handled IP address: <address>" after every check.
    void hintChanged(const QString& hint);
    // A unit was refreshed or marked: the views of the list follow it.
    void unitChanged(const QString& address);

private slots:
    // Carries out what the worker queued.
    void handleRequests();

private:
    struct Pending {
        int requestId = 0;
        QString address;
    };

    void send(const KeepAliveLink::Request& request);

    ListedUnits& m_units;
    TSnmpPlus& m_component;
    std::function<QString()> m_community;
    KeepAliveLink m_link;
    std::optional<Pending> m_pending;
    QThread m_thread;
    std::unique_ptr<TpingThread> m_worker;
};
