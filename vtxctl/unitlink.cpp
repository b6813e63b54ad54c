/*
 * Opens short-lived SNMP conversations with one unit and runs a get, a full read or a write
 * through them. Link owns TSnmpPlus components, each wrapped in a ComponentChannel, and open()
 * must succeed before any channel is used. get() opens one component and repeats a GetRequest
 * until an accepted reply arrives. read() first identifies the unit through get(), then drives a
 * ReadSequence over four channels while a QuietObserver collects its messages. write() hands the
 * variables to UnitSets and may follow with the reset; each call builds its own Link, destroyed
 * when the coroutine returns.
 */
#include "vtxctl/unitlink.h"

#include "manager/platform/sequencewaits.h"
#include "manager/session/readsequence.h"
#include "manager/session/unitchannel.h"
#include "manager/session/unitsession.h"
#include "manager/session/unitsets.h"
#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/tsnmpplus.h"

namespace unitlink {

namespace {

QString noSocketText() {
    return QStringLiteral("cannot open a socket");
}

// Nothing of a read is shown: the messages are kept for the outcome.
class QuietObserver : public ReadObserver {
public:
    // The first failure text reported during the read; later ones are ignored, so the outcome
    // names the earliest cause.
    QString message;

    void readStarts(const UnitSession&) override {}
    QCoro::Task<> batchRead(mib::ReadBatch, const UnitSnapshot&, vtx::SequenceWaits&) override {
        co_return;
    }
    QCoro::Task<> batchInvalid(mib::ReadBatch, const UnitSnapshot&, const QString& text,
                               vtx::SequenceWaits&) override {
        if (message.isEmpty())
            message = text;
        co_return;
    }
    QCoro::Task<> gaveUp(const QString& text, vtx::SequenceWaits&) override {
        if (message.isEmpty())
            message = text;
        co_return;
    }
};

} // namespace

// Each channel refers to the component created just before it, so m_snmp and m_channels stay
// index-aligned; channel(i) and component(i) rely on that.
Link::Link(RequestBindings& bindings, int count) {
    for (int i = 0; i < count; ++i) {
        m_snmp.push_back(std::make_unique<TSnmpPlus>());
        m_channels.push_back(std::make_unique<ComponentChannel>(*m_snmp.back(), bindings));
    }
}

// Runs before the members are destroyed; m_channels, declared last, is destroyed before the
// components its channels refer to.
Link::~Link() {
    for (const auto& snmp : m_snmp)
        snmp->Disconnect(-1);
}

// No bounds check: i must be below the count given to the constructor.
UnitChannel& Link::channel(int i) {
    return *m_channels[std::size_t(i)];
}

QCoro::Task<bool> Link::open(vtx::SequenceWaits& waits) {
    constexpr int kStepMs = 100;
    constexpr int kSteps = 50;
    // Counts components not yet connected. The callbacks capture it and the wakeup by reference,
    // which is why every OnConnect is cleared before the coroutine returns.
    std::size_t connecting = m_snmp.size();
    vtx::Wakeup connected;
    for (const auto& snmp : m_snmp) {
        // The callback may come before Connect returns.
        snmp->OnConnect = [&connecting, &connected](TSnmpPlus*, const QString&, quint16, quint16) {
            if (--connecting == 0)
                connected.wake();
        };
        // On a failed Connect, the callbacks already installed are removed, so none can reach the
        // locals of this finished frame.
        if (!snmp->Connect(0, QString(), 0)) {
            for (const auto& s : m_snmp)
                s->OnConnect = nullptr;
            co_return false;
        }
    }
    // Waits at most 50 steps of 100 ms and wakes early when the last callback fires. A false from
    // sleep stops the wait, and the result is then whether every component connected.
    for (int step = 0; step < kSteps && connecting > 0; ++step) {
        const bool going = co_await waits.sleep(kStepMs, connected);
        if (!going)
            break;
    }
    for (const auto& snmp : m_snmp)
        snmp->OnConnect = nullptr;
    co_return connecting == 0;
}

// Statuses 0 to 5 map to their names, so 2 gives noSuchName. Any other value, negatives included,
// reads as "error 7" for status 7.
QString snmpErrorName(int status) {
    static const char* const names[] = {"noError",  "tooBig",   "noSuchName",
                                        "badValue", "readOnly", "genErr"};
    if (status >= 0 && status < int(std::size(names)))
        return QString::fromLatin1(names[status]);
    return QStringLiteral("error %1").arg(status);
}

QCoro::Task<std::optional<SnmpReply>> get(RequestBindings& bindings, QString address,
                                          QString community, QList<mib::BatchItem> items, int tries,
                                          int waitMs) {
    vtx::SequenceWaits waits;
    Link link(bindings, 1);
    const bool opened = co_await link.open(waits);
    if (!opened)
        co_return std::nullopt;
    QStringList oids;
    for (const mib::BatchItem& item : items)
        oids << item.oid();
    vtx::Wakeup arrived;
    PendingRequests pending;
    std::optional<SnmpReply> answer;
    // The context object is arrived, so the connection ends with this frame. A reply that pending
    // does not accept is dropped, and so is any reply after the first.
    QObject::connect(
        &link.channel(0), &UnitChannel::replied, &arrived, [&](const SnmpReply& reply) {
            if (!answer && pending.accept(reply.requestId, reply.from, reply.fromPort)) {
                answer = reply;
                arrived.wake();
            }
        });
    // Request ids run from 1 to tries, and each is recorded in pending before it goes out so that
    // a fast reply is recognised. With 3 tries 500 ms apart, as read() asks, a silent unit costs
    // about 1.5 s.
    for (int i = 1; i <= tries && !answer; ++i) {
        pending.sent(i, address);
        link.channel(0).get(address, community, i, oids);
        const bool going = co_await waits.sleep(waitMs, arrived);
        if (!going)
            co_return std::nullopt;
    }
    // A reply that carries an SNMP error, or lacks what was asked, is turned into nullopt, so
    // callers cannot tell it from silence.
    if (answer && (answer->snmpError != 0 || !holdsWhatWasAsked(items, *answer)))
        answer.reset();
    co_return answer;
}

QCoro::Task<ReadOutcome> read(RequestBindings& bindings, QString address, QString community) {
    ReadOutcome outcome;
    // The kind the unit list would show it as: the identification query first.
    const QList<mib::BatchItem> identification = mib::batch(mib::ReadBatch::Identification, {});
    const std::optional<SnmpReply> identified =
        co_await get(bindings, address, community, identification, 3, 500);
    std::optional<QString> label;
    // A label is set only when the first binding has octets and deviceTypeLabel yields one from
    // their text.
    if (identified && !identified->bindings.isEmpty() && identified->bindings[0].octets)
        label = mib::deviceTypeLabel(mib::valueText(*identified->bindings[0].octets));
    if (!label) {
        // A reply without a label means something answered, but not as a known unit; no reply at
        // all is taken as a likely wrong community.
        outcome.error = identified ? QStringLiteral("not a unit of ours")
                                   : QStringLiteral("no answer (wrong community?)");
        co_return outcome;
    }

    vtx::SequenceWaits waits;
    Link link(bindings, 4);
    const bool opened = co_await link.open(waits);
    if (!opened) {
        outcome.error = noSocketText();
        co_return outcome;
    }
    UnitSession unit;
    QuietObserver observer;
    quint32 requestCounter = 0;
    ReadSequence sequence(
        unit, ReadChannels{link.channel(0), link.channel(1), link.channel(2), link.channel(3)},
        observer, requestCounter);
    const ReadSequence::Result result =
        co_await sequence.read(waits, address, community, mib::unitKindFromLabel(*label));
    // The snapshot is kept even when the read ended or failed, so a partial read still reaches the
    // caller.
    outcome.snapshot = sequence.snapshot();
    // Ended takes precedence over failure. A failure that the observer gave no text for falls back
    // to ReadSequence's generic message.
    if (result.ended)
        outcome.error = QStringLiteral("ended");
    else if (result.failed || outcome.snapshot.failed)
        outcome.error = observer.message.isEmpty() ? ReadSequence::invalidText() : observer.message;
    co_return outcome;
}

QCoro::Task<WriteOutcome> write(RequestBindings& bindings, QString address, QString community,
                                QList<SetBinding> variables, bool reset) {
    WriteOutcome outcome;
    vtx::SequenceWaits waits;
    Link link(bindings, 1);
    const bool opened = co_await link.open(waits);
    if (!opened) {
        outcome.error = noSocketText();
        co_return outcome;
    }
    UnitSession unit;
    unit.setAddress(address);
    unit.setCommunity(community);
    UnitSets sets(link.channel(0), unit);
    const std::optional<UnitSets::Answer> answer = co_await sets.configure(waits, variables);
    // Without an answer from configure, the outcome returns with answered false and error empty.
    if (!answer)
        co_return outcome;
    outcome.answered = answer->answered;
    outcome.snmpError = answer->snmpError;
    // The reset goes out only when asked for, after an answered write with error status 0.
    if (!reset || !outcome.answered || outcome.snmpError != 0)
        co_return outcome;
    sets.resetUnit();
    outcome.reset = true;
    // The reset's answer, briefly: the unit restarts right after it.
    for (int i = 0; i < 4 && !sets.answerTo(UnitSets::kCommandCategory).answered; ++i) {
        const bool going = co_await waits.sleep(250, sets.replyArrived());
        if (!going)
            break;
    }
    co_return outcome;
}

} // namespace unitlink
