#pragma once

#include "manager/mib/mib.h"
#include "manager/session/monitorreply.h"
#include "manager/session/signallevel.h"
#include "manager/snmp/pendingrequests.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

class PollChannel;
class QTimer;
class UnitSession;

// The radio side of the current unit, one step per poll tick: a station's own signal and its
// table of neighbouring access points (in turns), an access point's table of associated
// stations. The walks are GetNext requests, one table row per reply. What the steps learn is
// told through signals; showing it is the caller's.
class LinkQualityWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxStations = 25;
    // Steps without any reply after which the signal is taken as lost.
    static constexpr int kMissesBeforeIdle = 3;
    // Steps without any reply after which a neighbour walk counts as lost and polling goes on.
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

    // Takes over the channel's replies. Replies that arrive while `ticks` (the timer that runs
    // the steps) is stopped count as seen and are dropped: polling runs only while the unit's
    // monitoring pages show it. Every reference must outlive this.
    LinkQualityWatch(const UnitSession& unit, PollChannel& channel, const QTimer& ticks,
                     QObject* parent = nullptr);
    ~LinkQualityWatch() override;

    // The link-quality step of a poll tick.
    void step();
    // A reply that arrived on the channel (SnmpPlusQualityRecv).
    void receive(const MonitorReply& reply);

    bool qualityPhase() const { return m_phase; }
    bool qualityPollEnabled() const { return m_pollEnabled; }
    int qualityMisses() const { return m_misses; }
    const QList<StationRow>& stations() const { return m_stations; }
    const QList<NeighbourRow>& neighbours() const { return m_neighbours; }
    // Whether a walk of the table has ended in the current selection: before that, the grids
    // hold nothing of this unit.
    bool stationsWalkedThisSelection() const;
    bool neighboursWalkedThisSelection() const;

signals:
    // No reply for more than kMissesBeforeIdle steps in a row (told on every such step).
    void signalLost();
    void signalMeasured(const SignalLevel& level);
    // A walk is over; its rows are in stations() / neighbours(). `firmware5`: the rows carry
    // their signal texts.
    void stationsWalked(bool firmware5);
    void neighboursWalked(bool firmware5);

private:
    enum class Kind { Signal, NeighbourWalk, AssociationWalk };
    static constexpr std::size_t kKinds = 3;
    static std::size_t slot(Kind kind) { return std::size_t(kind); }

    void followSelection();
    void send(Kind kind, RequestKind request, const QStringList& oids);
    void startWalk(Kind kind);
    void signalReply(const MonitorReply& reply);
    void neighbourReply(const MonitorReply& reply);
    void associationReply(const MonitorReply& reply);
    void continueWalk(Kind kind, const MonitorReply& reply);
    void endNeighbourWalk();

    const UnitSession& m_unit;
    PollChannel& m_channel;
    const QTimer& m_ticks;

    bool m_phase = false;
    bool m_pollEnabled = true;
    bool m_replySeen = false;
    int m_misses = 0;
    QList<StationRow> m_stations;
    QList<NeighbourRow> m_neighbours;
    std::optional<quint64> m_stationsWalkedIn;
    std::optional<quint64> m_neighboursWalkedIn;

    int m_nextId = 0;
    QHash<int, Kind> m_kindOf;
    std::array<PendingRequests, kKinds> m_pending;
    // What each walk asked for (its columns, in order).
    std::array<QList<mib::BatchItem>, kKinds> m_walkColumns;
    QString m_selection; // address and community the state belongs to
};
