// vtxctl discover: the identification query broadcast on the local segment, as the window's
// local discovery sends it, and a line per unit that answered.
#include "vtxctl/commands.h"

#include "manager/mib/mib.h"
#include "manager/platform/sequencewaits.h"
#include "manager/session/localdiscovery.h"
#include "manager/session/unitchannel.h"
#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/requestbindings.h"
#include "manager/snmp/tsnmpplus.h"
#include "vtxctl/options.h"
#include "vtxctl/output.h"
#include "vtxctl/unitlink.h"
#include "vtxctl/unitrunner.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// One output row: the identification answer and the two values asked afterwards. firmware and mac
// stay empty for a unit that answered the broadcast but not the follow-up query.
struct Found {
    mib::IdentifiedUnit unit;
    QString firmware;
    QString mac;
};

// MultiStation and the three kinds before it get their own text. AccessPoint breaks out of the
// switch, and so does any value outside the enum; both fall to "access point".
QString kindText(const QString& label) {
    switch (mib::unitKindFromLabel(label)) {
    case mib::UnitKind::SingleStation:
        return QStringLiteral("single-station adapter");
    case mib::UnitKind::WorkgroupBridge:
        return QStringLiteral("workgroup bridge");
    case mib::UnitKind::MultiStation:
        return QStringLiteral("multi-station adapter");
    case mib::UnitKind::AccessPoint:
        break;
    }
    return QStringLiteral("access point");
}

// Dotted addresses in numeric order.
quint32 addressNumber(const QString& address) {
    quint32 n = 0;
    for (const QString& part : address.split(u'.'))
        n = (n << 8) | part.toUInt();
    return n;
}

// The broadcast, twice 100 ms apart as the window sends it, and the answers until the wait
// is over.
QCoro::Task<std::optional<QList<mib::IdentifiedUnit>>> broadcast(RequestBindings& bindings,
                                                                 const Options& options) {
    vtx::SequenceWaits waits;
    unitlink::Link link(bindings, 1);
    // A false from open makes this return nullopt, which the caller reports as "cannot open a
    // socket".
    const bool opened = co_await link.open(waits);
    if (!opened)
        co_return std::nullopt;
    link.component(0).SetReceiveBuffer();
    UnitChannel& channel = link.channel(0);
    const QList<mib::BatchItem> items = mib::batch(mib::ReadBatch::Identification, {});
    QStringList oids;
    for (const mib::BatchItem& item : items)
        oids << item.oid();

    PendingRequests pending;
    QList<mib::IdentifiedUnit> found;
    // The handler runs for each reply while waits lives. Replies that pending does not accept are
    // dropped. A unit usually answers both broadcasts, so the none_of check keeps only its first
    // answer and each address appears once.
    QObject::connect(&channel, &UnitChannel::replied, &waits, [&](const SnmpReply& reply) {
        if (!pending.accept(reply.requestId, reply.from, reply.fromPort))
            return;
        QList<mib::ReplyBinding> values;
        for (const SnmpReply::Binding& b : reply.bindings)
            values << mib::ReplyBinding{b.type, b.octets};
        const std::optional<mib::IdentifiedUnit> unit =
            mib::interpretIdentification(reply.from, values);
        if (!unit)
            return;
        if (std::ranges::none_of(found, [&](const auto& u) { return u.address == unit->address; }))
            found << *unit;
    });
    // Ids 1 and 2. Each is recorded in pending before it is sent, so a quick reply already finds
    // it there.
    for (int id = 1; id <= 2; ++id) {
        pending.sent(id, QString::fromLatin1(LocalDiscovery::kBroadcastAddress));
        channel.get(QString::fromLatin1(LocalDiscovery::kBroadcastAddress), options.community, id,
                    oids);
        // A false from sleep also returns nullopt, so the caller reports it as a socket failure
        // too.
        const bool going = co_await waits.sleep(100);
        if (!going)
            co_return std::nullopt;
    }
    // waitSeconds is turned into milliseconds: the default 1 gives 1000 ms. With the 100 ms after
    // each broadcast, answers are gathered for about 1.2 s in all.
    const bool going = co_await waits.sleep(int(options.waitSeconds * 1000));
    if (!going)
        co_return std::nullopt;
    // Sorting by numeric address makes the output order independent of the order in which replies
    // arrived.
    std::ranges::sort(found, {}, [](const auto& u) { return addressNumber(u.address); });
    co_return found;
}

} // namespace

QCoro::Task<int> runDiscover(const Options& options) {
    // discover only searches the local segment, so any unit word is a usage error, and the first
    // one is named.
    if (!options.words.isEmpty()) {
        output::error(
            QStringLiteral("discover takes no units (\"%1\")").arg(options.words.first()));
        co_return kBadUsage;
    }
    RequestBindings bindings;
    const auto identified = co_await broadcast(bindings, options);
    if (!identified) {
        output::error(QStringLiteral("cannot open a socket"));
        co_return kSomeFailed;
    }
    QList<Found> found;
    QStringList addresses;
    // found and addresses share one index, which the runner passes back to each task, so each task
    // writes only its own row.
    for (const mib::IdentifiedUnit& unit : *identified) {
        found << Found{unit, {}, {}};
        addresses << unit.address;
    }
    // Firmware and MAC address: asked of each unit that answered.
    const QList<mib::BatchItem> details{{&mib::byName("vtxFirmwareVersion"), 0, {}},
                                        {&mib::byName("vtxMacAddress"), 0, {}}};
    UnitRunner runner(addresses, options.parallel, QStringLiteral("discover"));
    co_await runner.run([&](int index, const QString& address) -> QCoro::Task<UnitOutcome> {
        const std::optional<SnmpReply> reply =
            co_await unitlink::get(bindings, address, options.community, details, 3, 500);
        if (!reply)
            co_return UnitOutcome{false, QStringLiteral("answered the broadcast but not the "
                                                        "query of its firmware and MAC address")};
        // bindings[0] and bindings[1] follow the order of details. An absent value becomes empty
        // text instead of failing the unit.
        found[index].firmware = mib::valueText(reply->bindings[0].octets.value_or(QByteArray()));
        found[index].mac = mib::macText(reply->bindings[1].octets.value_or(QByteArray()));
        co_return UnitOutcome{true, {}};
    });

    if (options.json) {
        QJsonArray units;
        for (const Found& f : found) {
            units.append(QJsonObject{{QStringLiteral("address"), f.unit.address},
                                     {QStringLiteral("type"), f.unit.typeLabel},
                                     {QStringLiteral("kind"), kindText(f.unit.typeLabel)},
                                     {QStringLiteral("location"), f.unit.location},
                                     {QStringLiteral("firmware"), f.firmware},
                                     {QStringLiteral("mac"), f.mac}});
        }
        output::json(units);
    } else {
        for (const Found& f : found) {
            output::line(
                QStringList{f.unit.address, f.unit.typeLabel, f.unit.location, f.firmware, f.mac}
                    .join(u'\t'));
        }
    }
    // A unit that answered the broadcast but failed the query still gets a line, with empty
    // firmware and MAC. The exit status comes from the runner's outcomes.
    co_return runner.finish();
}
