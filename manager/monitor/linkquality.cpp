#include "manager/monitor/linkquality.h"

#include "manager/session/unitsession.h"
#include "manager/views/mainview.h"
#include "manager/monitor/countersarming.h"
#include "manager/monitor/signaldisplay.h"
#include "manager/snmp/tsnmpplus.h"
#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QTimer>

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
constexpr int kSignalColumn = 2;
// Bounds the identifiers remembered for replies that never came.
constexpr int kMaxRemembered = 64;

int slot(int kind) {
    return kind;
}

// The signal column is drawn red for "Poor", green for "Good", navy otherwise.
void setSignalCell(StringAlignGrid& grid, int row, const QString& text) {
    grid.setCell(kSignalColumn, row, text);
    const QColor colour = text == QLatin1String("Poor")   ? kRed
                          : text == QLatin1String("Good") ? kGreen
                                                          : kNavy;
    grid.setCellTextColor(kSignalColumn, row, colour);
}

void setHeader(StringAlignGrid& grid, const QStringList& titles) {
    grid.setColCount(int(titles.size()));
    for (int col = 0; col < titles.size(); ++col)
        grid.setCell(col, 0, titles[col]);
}

void emptyRows(StringAlignGrid& grid, int columns) {
    for (int row = 1; row <= LinkQuality::kGridRows; ++row)
        for (int col = 0; col < columns; ++col)
            grid.setCell(col, row, QString());
}

QString withoutBlanks(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

LinkQuality::LinkQuality(const MainView& view, UnitSession& unit, TSnmpPlus& SnmpPlusQuality,
                         RequestBindings& bindings, QTimer& TimerForCounters, QObject* parent)
    : QObject(parent), m_view(view), m_unit(unit), m_component(SnmpPlusQuality),
      m_bindings(bindings), m_timer(TimerForCounters) {
    m_component.OnRecv =
        receiveReplies([this](const MonitorReply& reply) { SnmpPlusQualityRecv(reply); });
}

LinkQuality::~LinkQuality() {
    m_component.OnRecv = nullptr;
}

bool LinkQuality::firmware5() const {
    return m_unit.firmware5();
}

void LinkQuality::followSelection() {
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

void LinkQuality::showIdleSignal() {
    signaldisplay::showIdle(*m_view.counters.LabelRSSIText, *m_view.counters.MMLEDGaugeRSSI);
}

void LinkQuality::step() {
    followSelection();
    if (m_replySeen)
        m_misses = 0;
    else
        ++m_misses;
    if (m_misses > 3)
        showIdleSignal();
    m_replySeen = false;
    if (!m_pollEnabled) {
        // A neighbour walk whose reply was lost would stop the watch for good.
        if (m_misses < kWalkGiveUpTicks)
            return;
        endNeighbourWalk();
    }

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

void LinkQuality::send(Kind kind, RequestKind request, const QStringList& oids) {
    if (oids.isEmpty())
        return;
    const int id = ++m_nextId;
    if (m_kindOf.size() > kMaxRemembered)
        m_kindOf.clear();
    m_kindOf.insert(id, kind);
    m_pending[slot(int(kind))].sent(id, m_unit.address());
    sendRequest(m_component, m_bindings, request, m_unit.address(), m_unit.community(), id, oids);
}

void LinkQuality::startWalk(Kind kind) {
    const mib::ReadBatch batch = kind == Kind::AssociationWalk ? mib::ReadBatch::AssociationWalk
                                                               : mib::ReadBatch::NeighbourWalk;
    QList<mib::BatchItem>& columns = m_walkColumns[slot(int(kind))];
    columns = mib::batch(batch, m_unit.context());
    // Replies of an earlier walk no longer count.
    m_pending[slot(int(kind))].clear();
    if (kind == Kind::AssociationWalk)
        m_stations.clear();
    else
        m_neighbours.clear();
    QStringList oids;
    for (const mib::BatchItem& item : columns)
        oids << item.oid();
    send(kind, RequestKind::GetNext, oids);
}

void LinkQuality::SnmpPlusQualityRecv(const MonitorReply& reply) {
    const auto kind = m_kindOf.constFind(reply.requestId);
    if (kind == m_kindOf.cend())
        return;
    const Kind what = *kind;
    if (!m_pending[slot(int(what))].accept(reply.requestId, reply.from, reply.fromPort))
        return;
    m_kindOf.erase(kind);
    m_replySeen = true;
    if (reply.snmpError != 0 || !m_timer.isActive() || !countersarming::unitRead(m_view) ||
        !countersarming::qualityPageInFront(m_view))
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

void LinkQuality::signalReply(const MonitorReply& reply) {
    const QList<mib::BatchItem> asked = mib::batch(mib::ReadBatch::StationSignal, m_unit.context());
    if (!replycheck::answersGet(reply, asked, int(asked.size())))
        return;
    signaldisplay::Shown shown;
    if (firmware5())
        shown = signaldisplay::forDbm(
            signaldisplay::dbmOfText(mib::valueText(reply.octetsAt(2)).trimmed()));
    else
        shown = signaldisplay::forRaw(reply.signedAt(0));
    signaldisplay::show(shown, *m_view.counters.LabelRSSIText, *m_view.counters.MMLEDGaugeRSSI);
}

void LinkQuality::continueWalk(Kind kind, const MonitorReply& reply) {
    QStringList oids;
    for (int i = 0; i < reply.nObjects; ++i)
        oids << reply.oid(i);
    send(kind, RequestKind::GetNext, oids);
}

void LinkQuality::neighbourReply(const MonitorReply& reply) {
    const QList<mib::BatchItem>& columns = m_walkColumns[slot(int(Kind::NeighbourWalk))];
    m_pollEnabled = false;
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
    if (firmware5() && reply.nObjects == 6)
        r.signal = mib::valueText(reply.octetsAt(5)).trimmed();
    m_neighbours.append(r);
    continueWalk(Kind::NeighbourWalk, reply);
}

void LinkQuality::endNeighbourWalk() {
    m_pollEnabled = true;
    m_pending[slot(int(Kind::NeighbourWalk))].clear();
    showNeighbours();
}

void LinkQuality::associationReply(const MonitorReply& reply) {
    const QList<mib::BatchItem>& columns = m_walkColumns[slot(int(Kind::AssociationWalk))];
    if (columns.isEmpty() || !replycheck::oidInColumn(reply, 0, *columns[0].object) ||
        m_stations.size() >= kMaxStations) {
        showStations();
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
    r.type = quint8(reply.signedAt(2) & 0xFF);
    r.column16 = reply.signedAt(3);
    r.tx1 = reply.signedAt(4);
    r.tx2 = reply.signedAt(5);
    r.tx3 = reply.signedAt(6);
    r.retries = reply.signedAt(7);
    if (firmware5() && reply.nObjects > 8)
        r.signal = mib::valueText(reply.octetsAt(8)).trimmed();
    m_stations.append(r);
    continueWalk(Kind::AssociationWalk, reply);
}

void LinkQuality::showStations() {
    StringAlignGrid& list = *m_view.stationStatus.StringGrid1;
    StringAlignGrid& rates = *m_view.counters.StringGrid2;
    emptyRows(list, 5);
    emptyRows(rates, 6);
    const bool fw5 = firmware5();
    if (fw5)
        setHeader(list, {QStringLiteral("  #"), QStringLiteral("Mac-address"),
                         QStringLiteral("RSSI"), QStringLiteral("Type")});
    else
        setHeader(list,
                  {QStringLiteral("  #"), QStringLiteral("Mac-address"), QStringLiteral("Type")});
    for (int k = 0; k < m_stations.size() && k < kGridRows; ++k) {
        const StationRow& s = m_stations[k];
        const int row = k + 1;
        const QString number = QString::number(row);
        const QString mac = mib::macText(s.mac);
        for (StringAlignGrid* grid : {&list, &rates}) {
            grid->setCell(0, row, number);
            grid->setCell(1, row, mac);
        }
        if (fw5) {
            setSignalCell(list, row, s.signal);
            list.setCell(3, row, mib::stationTypeLabel(s.type));
        } else {
            setSignalCell(list, row, mib::stationTypeLabel(s.type));
        }
        rates.setCell(2, row, QString::number(s.tx1));
        rates.setCell(3, row, QString::number(s.tx2));
        rates.setCell(4, row, QString::number(s.tx3));
        rates.setCell(5, row, QString::number(s.retries));
    }
}

void LinkQuality::showNeighbours() {
    StringAlignGrid& grid = *m_view.stationStatus.StringGridNbrs;
    emptyRows(grid, 3);
    const bool fw5 = firmware5();
    if (fw5)
        setHeader(grid,
                  {QStringLiteral("  #"), QStringLiteral("Mac-address"), QStringLiteral("RSSI")});
    else
        setHeader(grid, {QStringLiteral("  #"), QStringLiteral("Mac-address")});
    const int count = int(m_neighbours.size());
    for (int k = 0; k < count && k < kGridRows; ++k) {
        const NeighbourRow& n = m_neighbours[k];
        const int row = k + 1;
        grid.setCell(0, row, QString::number(row));
        const QString mac = mib::macText(n.mac);
        bool seen = false;
        for (int r = 0; r < count && !seen; ++r)
            seen = withoutBlanks(grid.cell(1, r)) == withoutBlanks(mac);
        if (seen)
            continue;
        grid.setCell(1, row, mac);
        if (fw5)
            setSignalCell(grid, row, n.signal);
    }
}
