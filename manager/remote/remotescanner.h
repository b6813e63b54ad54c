#pragma once

#include "manager/mib/unitidentity.h"
#include "manager/platform/sequencescope.h"
#include "manager/remote/scanposition.h"
#include "manager/remote/seedaddressset.h"

#include <QHash>
#include <QObject>

#include <array>
#include <deque>
#include <functional>
#include <span>

struct DiscoverySettings;
class ListedUnits;
class QTimer;
class TSnmpPlus;

// Remote subnet scanning: on every tick of NadTimer it probes, for each configured seed, the
// address at the walk's shared position (one small GetRequest through the scanner's own
// component), skipping addresses the unit list has; every unit that answers is listed. After a
// full pass the next tick repeats the local broadcast when the settings ask for it. Runs on the
// user-interface thread; a tick is a sequence that awaits each probe's send notice.
class RemoteScanner : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kAgentPort = 161;
    // A probe whose send notice does not come within this long is left behind.
    static constexpr int kSendWaitMs = 1000;
    static constexpr int kSendStepMs = 10;
    static QString stoppedHint();
    static QString hintFor(const QString& address);

    // Every reference must outlive this object; the component's receive and send events are
    // taken over. `community` gives the community box's text when a probe goes.
    RemoteScanner(ListedUnits& units, TSnmpPlus& SnmpPlus1, QTimer& NadTimer,
                  std::function<QString()> community, QObject* parent = nullptr);
    ~RemoteScanner() override;

    // Takes the settings; with Enable off it stops. Otherwise it rebuilds the seed address set
    // when asked to, lights the lamp and runs NadTimer at the query interval (an interval of
    // 0 runs no step). The walk goes on from where it stood.
    void start(const DiscoverySettings& settings, bool rebuildAddressSet);
    // The lamp goes out with its resting hint; NadTimer stops. The position is kept.
    void stop();
    bool scanning() const { return m_enabled; }

    const SeedAddressSet& seedAddressSet() const { return m_addressSet; }
    const ScanPosition& position() const { return m_position; }
    // Puts the walk elsewhere (a test starts near the end of a pass).
    void setPosition(const ScanPosition& position) { m_position = position; }

    // The component's events (exposed for tests; the constructor connects them).
    void SnmpPlus1Send(int requestId);
    void SnmpPlus1Recv(int requestId, int snmpError, const QString& from, quint16 port,
                       std::span<const mib::ReplyBinding> bindings);

protected:
    // Sends the probe (sysObjectID, sysLocation) through the component; tests put fake units in
    // its place.
    virtual void sendProbe(const QString& address, const QString& community, int requestId);

signals:
    void lampChanged(bool lit);
    void hintChanged(const QString& hint);
    // The pass is complete and the settings ask for the local broadcast query.
    void broadcastDue();
    // A unit answered a probe and is listed now (the seed view follows it).
    void unitFound(const QString& address);

private:
    [[nodiscard]] QCoro::Task<> NadTimerTimer();
    [[nodiscard]] QCoro::Task<> CheckDevice(QString address);
    void rememberProbe(int requestId, const QString& address);

    ListedUnits& m_units;
    TSnmpPlus& m_component;
    QTimer& m_timer;
    std::function<QString()> m_community;

    std::array<ScanPosition::Seed, 5> m_seeds;
    bool m_enabled = false;
    bool m_broadcast = true;
    // A tick under way (it awaits its probes' send notices): the timer does not start another.
    bool m_ticking = false;
    ScanPosition m_position;
    SeedAddressSet m_addressSet;

    int m_requestId = 0;
    int m_sentId = -1;
    vtx::Wakeup m_sent;
    // Probes not answered yet, by request identifier (the oldest forgotten first): a reply
    // counts only from the unit that identifier went to, and only the first that identifies it.
    QHash<int, QString> m_probes;
    std::deque<int> m_probeOrder;
    // Declared last: it goes first and ends a tick under way.
    vtx::SequenceScope m_sequences;
};
