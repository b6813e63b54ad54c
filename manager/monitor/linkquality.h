#pragma once

#include "manager/mib/mib.h"
#include "manager/monitor/monitorreply.h"
#include "manager/snmp/pendingrequests.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class UnitSession;
class QTimer;
class RequestBindings;
class StringAlignGrid;
class TSnmpPlus;
struct MainView;

// The radio side of the current unit, polled on every counters tick: a station's own signal
// and its neighbouring access points (in turns), an access point's associated stations. The
// walks are GetNext requests, one table row per reply, through SnmpPlusQuality.
class LinkQuality : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxStations = 25;
    static constexpr int kGridRows = 20;
    // Ticks without any reply after which a neighbour walk counts as lost and polling goes on.
    static constexpr int kWalkGiveUpTicks = 2;

    struct StationRow {
        QByteArray mac;
        qint32 column7 = 0;
        quint8 type = 0;
        qint32 column16 = 0, tx1 = 0, tx2 = 0, tx3 = 0, retries = 0;
        QString signal;
    };
    struct NeighbourRow {
        QByteArray mac;
        qint32 column1 = 0, column3 = 0, column4 = 0;
        QString signal;
    };

    // Takes over SnmpPlusQuality's receive events. Every reference must outlive this.
    LinkQuality(const MainView& view, UnitSession& unit, TSnmpPlus& SnmpPlusQuality,
                RequestBindings& bindings, QTimer& TimerForCounters, QObject* parent = nullptr);
    // Its component's events end with it.
    ~LinkQuality() override;

    // The link-quality step of a poll tick.
    void step();
    void SnmpPlusQualityRecv(const MonitorReply& reply);
    // The signal display back to idle ("RSSI", gauge at 0).
    void showIdleSignal();

    bool qualityPhase() const { return m_phase; }
    bool qualityPollEnabled() const { return m_pollEnabled; }
    int qualityMisses() const { return m_misses; }
    const QList<StationRow>& stations() const { return m_stations; }
    const QList<NeighbourRow>& neighbours() const { return m_neighbours; }

private:
    enum class Kind { Signal, NeighbourWalk, AssociationWalk };

    void followSelection();
    void send(Kind kind, RequestKind request, const QStringList& oids);
    void startWalk(Kind kind);
    void signalReply(const MonitorReply& reply);
    void neighbourReply(const MonitorReply& reply);
    void associationReply(const MonitorReply& reply);
    void continueWalk(Kind kind, const MonitorReply& reply);
    void endNeighbourWalk();
    void showStations();
    void showNeighbours();
    bool firmware5() const;

    const MainView& m_view;
    UnitSession& m_unit;
    TSnmpPlus& m_component;
    RequestBindings& m_bindings;
    QTimer& m_timer;

    bool m_phase = false;
    bool m_pollEnabled = true;
    bool m_replySeen = false;
    int m_misses = 0;
    QList<StationRow> m_stations;
    QList<NeighbourRow> m_neighbours;

    int m_nextId = 0;
    QHash<int, Kind> m_kindOf;
    PendingRequests m_pending[3];
    // What each walk asked for (its columns, in order).
    QList<mib::BatchItem> m_walkColumns[3];
    QString m_selection; // address and community the state belongs to
};
