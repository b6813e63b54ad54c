/*
 * Polls the radio side of the current unit, one step per tick. step() counts whether any reply
 * came since the last step, then flips a phase and sends either a signal Get or the first GetNext
 * of a table walk. receive() takes a reply only when both the identifier map and that kind's
 * PendingRequests accept it, then passes it to the handler for its kind. A walk goes on by asking
 * GetNext for the OIDs the last reply returned, one row per reply, until a reply leaves the
 * table's columns or the row limit is hit. followSelection() wipes that bookkeeping whenever the
 * address or community changes.
 */
#include "manager/session/linkqualitywatch.h"

#include "manager/session/pollchannel.h"
#include "manager/session/unitsession.h"

#include <QTimer>

namespace {
// Bounds the identifiers remembered for replies that never came.
constexpr int kMaxRemembered = 64;
} // namespace

LinkQualityWatch::LinkQualityWatch(const UnitSession& unit, PollChannel& channel,
                                   const QTimer& ticks, QObject* parent)
    : QObject(parent), m_unit(unit), m_channel(channel), m_ticks(ticks) {
    // From here on every reply of the channel goes to receive(); the destructor hands the channel
    // an empty handler so it stops calling into this object.
    m_channel.setReplyHandler([this](const MonitorReply& reply) { receive(reply); });
}

LinkQualityWatch::~LinkQualityWatch() {
    m_channel.setReplyHandler({});
}

void LinkQualityWatch::followSelection() {
    // A new selection starts the radio watch afresh: a walk of the unit before is forgotten.
    const QString selection = m_unit.address() + QLatin1Char('\n') + m_unit.community();
    if (selection == m_selection)
        return;
    m_selection = selection;
    m_pollEnabled = true;
    m_misses = 0;
    m_kindOf.clear();
    for (PendingRequests& pending : m_pending)
        pending.clear();
}

void LinkQualityWatch::step() {
    // Runs first so that the miss count of a new selection starts from zero.
    followSelection();
    if (m_replySeen)
        m_misses = 0;
    else
        ++m_misses;
    // With kMissesBeforeIdle 3, three silent steps give m_misses 3 with no signal; the fourth and
    // every later silent step emit signalLost.
    if (m_misses > kMissesBeforeIdle)
        emit signalLost();
    m_replySeen = false;
    // m_pollEnabled is false only while a neighbour walk waits for its next row. With
    // kWalkGiveUpTicks 2, steps at misses 0 and 1 send nothing, and the step at 2 ends the walk
    // and polls again.
    if (!m_pollEnabled) {
        // A neighbour walk whose reply was lost would stop the watch for good.
        if (m_misses < kWalkGiveUpTicks)
            return;
        endNeighbourWalk();
    }

    // A station alternates between a signal Get and a neighbour walk. An access point starts an
    // association walk on every other step and sends nothing in between, so an unfinished
    // association walk is restarted.
    m_phase = !m_phase;
    const bool ap = m_unit.isAccessPoint();
    if (m_phase) {
        if (ap) {
            startWalk(Kind::AssociationWalk);
        } else {
            send(Kind::Signal, RequestKind::Get,
                 mib::batchOids(mib::ReadBatch::StationSignal, m_unit.context()));
        }
    } else if (!ap) {
        startWalk(Kind::NeighbourWalk);
    }
}

void LinkQualityWatch::send(Kind kind, RequestKind request, const QStringList& oids) {
    // An empty OID list sends nothing and uses no identifier.
    if (oids.isEmpty())
        return;
    const int id = ++m_nextId;
    // Past 64 remembered identifiers all are forgotten at once, including those still in flight,
    // whose replies are then dropped.
    if (m_kindOf.size() > kMaxRemembered)
        m_kindOf.clear();
    m_kindOf.insert(id, kind);
    m_pending[slot(kind)].sent(id, m_unit.address());
    m_channel.send(request, m_unit.address(), m_unit.community(), id, oids);
}

void LinkQualityWatch::startWalk(Kind kind) {
    const mib::ReadBatch batch = kind == Kind::AssociationWalk ? mib::ReadBatch::AssociationWalk
                                                               : mib::ReadBatch::NeighbourWalk;
    QList<mib::BatchItem>& columns = m_walkColumns[slot(kind)];
    // The columns are kept so each reply of the walk can be checked against them, column by column
    // and in order.
    columns = mib::batch(batch, m_unit.context());
    // Replies of an earlier walk no longer count.
    m_pending[slot(kind)].clear();
    if (kind == Kind::AssociationWalk)
        m_stations.clear();
    else
        m_neighbours.clear();
    QStringList oids;
    for (const mib::BatchItem& item : columns)
        oids << item.oid();
    send(kind, RequestKind::GetNext, oids);
}

void LinkQualityWatch::receive(const MonitorReply& reply) {
    // A late answer of the unit selected before finds nothing to answer.
    followSelection();
    const auto kind = m_kindOf.constFind(reply.requestId);
    if (kind == m_kindOf.cend())
        return;
    const Kind what = *kind;
    if (!m_pending[slot(what)].accept(reply.requestId, reply.from, reply.fromPort))
        return;
    m_kindOf.erase(kind);
    // Set before the error and timer checks: an error reply, or one that arrives while the ticks
    // are stopped, still resets the miss count but is not used, so a neighbour walk it belonged to
    // stays stopped until the give-up step.
    m_replySeen = true;
    if (reply.snmpError != 0 || !m_ticks.isActive())
        return;
    switch (what) {
    case Kind::Signal:
        signalReply(reply);
        break;
    case Kind::NeighbourWalk:
        neighbourReply(reply);
        break;
    case Kind::AssociationWalk:
        associationReply(reply);
        break;
    }
}

void LinkQualityWatch::signalReply(const MonitorReply& reply) {
    // The batch is rebuilt for the current context so the reply is checked against exactly the
    // variables the Get asked for.
    const QList<mib::BatchItem> asked = mib::batch(mib::ReadBatch::StationSignal, m_unit.context());
    if (!replycheck::answersGet(reply, asked, int(asked.size())))
        return;
    SignalLevel level;
    level.raw = reply.signedAt(0);
    // Only firmware 5 sets the dBm value, parsed from the text at position 2.
    if (m_unit.firmware5())
        level.dbm = SignalLevel::dbmOfText(mib::valueText(reply.octetsAt(2)).trimmed());
    emit signalMeasured(level);
}

void LinkQualityWatch::continueWalk(Kind kind, const MonitorReply& reply) {
    QStringList oids;
    // GetNext from each OID just returned gives the next row in every column.
    for (int i = 0; i < reply.nObjects; ++i)
        oids << reply.oid(i);
    send(kind, RequestKind::GetNext, oids);
}

void LinkQualityWatch::neighbourReply(const MonitorReply& reply) {
    const QList<mib::BatchItem>& columns = m_walkColumns[slot(Kind::NeighbourWalk)];
    // Marks a walk in flight so that step() sends nothing while it runs.
    m_pollEnabled = false;
    // A row needs one value per column and room below kMaxNeighbours; with 8 rows already held,
    // the next reply ends the walk without being added.
    bool row = reply.nObjects == columns.size() && m_neighbours.size() < kMaxNeighbours;
    for (int i = 0; row && i < reply.nObjects; ++i)
        row = replycheck::inColumn(reply, i, *columns[i].object);
    // Past the table, at the row limit, or a row that is not one: the walk is over.
    if (!row) {
        endNeighbourWalk();
        return;
    }
    NeighbourRow r;
    r.column1 = reply.signedAt(0);
    r.mac = reply.octetsAt(1);
    r.column3 = reply.signedAt(2);
    r.column4 = reply.signedAt(3);
    if (m_unit.firmware5() && reply.nObjects == 6)
        r.signal = mib::valueText(reply.octetsAt(5)).trimmed();
    m_neighbours.append(r);
    continueWalk(Kind::NeighbourWalk, reply);
}

// Opens polling again, drops replies still due to the walk, and records the selection the table
// belongs to.
void LinkQualityWatch::endNeighbourWalk() {
    m_pollEnabled = true;
    m_pending[slot(Kind::NeighbourWalk)].clear();
    m_neighboursWalkedIn = m_unit.selectionNumber();
    emit neighboursWalked(m_unit.firmware5());
}

void LinkQualityWatch::associationReply(const MonitorReply& reply) {
    const QList<mib::BatchItem>& columns = m_walkColumns[slot(Kind::AssociationWalk)];
    // The first value leaving its column marks the end of the table, as does the 25-station limit;
    // both end the walk with the rows gathered so far.
    if (columns.isEmpty() || !replycheck::oidInColumn(reply, 0, *columns[0].object) ||
        m_stations.size() >= kMaxStations) {
        m_stationsWalkedIn = m_unit.selectionNumber();
        emit stationsWalked(m_unit.firmware5());
        return;
    }
    // A station without its MAC address, or a broken row: the walk stops here without
    // showing anything.
    bool row = reply.nObjects == columns.size() && !reply.octetsAt(0).isEmpty();
    for (int i = 0; row && i < reply.nObjects; ++i)
        row = replycheck::inColumn(reply, i, *columns[i].object);
    if (!row)
        return;
    StationRow r;
    r.mac = reply.octetsAt(0);
    r.column7 = reply.signedAt(1);
    // Only the low byte of the third value is kept as the type.
    r.type = quint8(reply.signedAt(2) & 0xFF);
    r.column16 = reply.signedAt(3);
    r.tx1 = reply.signedAt(4);
    r.tx2 = reply.signedAt(5);
    r.tx3 = reply.signedAt(6);
    r.retries = reply.signedAt(7);
    if (m_unit.firmware5() && reply.nObjects > 8)
        r.signal = mib::valueText(reply.octetsAt(8)).trimmed();
    m_stations.append(r);
    continueWalk(Kind::AssociationWalk, reply);
}

bool LinkQualityWatch::stationsWalkedThisSelection() const {
    // An empty optional never equals a selection number, so before any walk this is false.
    return m_stationsWalkedIn == m_unit.selectionNumber();
}

bool LinkQualityWatch::neighboursWalkedThisSelection() const {
    return m_neighboursWalkedIn == m_unit.selectionNumber();
}
