#include "manager/monitor/counterspoll.h"

#include "manager/session/unitsession.h"
#include "manager/views/mainview.h"
#include "manager/monitor/countersarming.h"
#include "manager/monitor/linkquality.h"
#include "manager/platform/timesource.h"
#include "manager/snmp/tsnmpplus.h"

#include <QTabWidget>
#include <QTimer>

CountersPoll::CountersPoll(const MainView& view, UnitSession& unit, TSnmpPlus& SnmpPlusCounters,
                           RequestBindings& bindings, QTimer& TimerForCounters,
                           LinkQuality& quality, QObject* parent)
    : QObject(parent), m_view(view), m_unit(unit), m_component(SnmpPlusCounters),
      m_bindings(bindings), m_timer(TimerForCounters), m_quality(quality),
      m_displays(view.counters) {
    vtx::setScaledInterval(m_timer, kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CountersPoll::TimerForCountersTimer);
    connect(m_view.main.PageControl1, &QTabWidget::currentChanged, this, &CountersPoll::arm);
    m_component.OnRecv =
        receiveReplies([this](const MonitorReply& reply) { SnmpPlusCountersRecv(reply); });
}

CountersPoll::~CountersPoll() {
    m_component.OnRecv = nullptr;
}

void CountersPoll::arm() {
    if (!countersarming::holds(m_view))
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void CountersPoll::stop() {
    m_timer.stop();
}

void CountersPoll::TimerForCountersTimer() {
    if (!m_view.window.isVisible())
        return;
    m_timer.stop();
    m_quality.step();
    send();
    arm();
}

void CountersPoll::send() {
    const mib::UnitContext unit = m_unit.context();
    m_asked = mib::batch(mib::ReadBatch::Counters, unit);
    m_askedDigit = mib::firmwareMajorDigit(unit.firmware);
    QStringList oids;
    for (const mib::BatchItem& item : m_asked)
        oids << item.oid();
    const int id = ++m_nextId;
    // The identifiers advance by two per tick, as the request counter does.
    ++m_nextId;
    m_pending.sent(id, m_unit.address());
    sendRequest(m_component, m_bindings, RequestKind::Get, m_unit.address(), m_unit.community(), id,
                oids);
}

void CountersPoll::SnmpPlusCountersRecv(const MonitorReply& reply) {
    if (!m_pending.accept(reply.requestId, reply.from, reply.fromPort))
        return;
    if (!replycheck::answersGet(reply, m_asked, kMinimumValues))
        return;
    CounterDisplays::Values values;
    for (int p = 0; p < reply.nObjects && p < CounterDisplays::kPositions; ++p)
        values[std::size_t(p)] = reply.unsignedAt(p);
    m_displays.show(values, m_askedDigit);
}
