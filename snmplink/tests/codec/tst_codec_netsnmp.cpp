// The codec against an SNMP implementation nobody here wrote: net-snmp's command-line tools send
// requests and traps to a UDP socket on 127.0.0.1, we decode them; our GetResponse goes back and
// snmpget has to print the values we put in. Loopback only; the tools read no MIB files.
//
// Setting VTX_CAPTURE_DIR writes every datagram received or sent here as a binary file (the
// fuzz corpus in fuzz/corpus was made that way).
#include "codec_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace codectest;
using codec::BuildStatus;
using codec::DecodeStatus;

namespace {

// A UDP socket on 127.0.0.1 with a system-chosen port; receives with a bounded wait.
class LoopbackPeer
{
public:
    // Binding with sin_port left at zero lets the system pick a free port, which getsockname then
    // reads back. On any failure the socket is closed and port() stays 0, and every test checks
    // for that before using the peer.
    LoopbackPeer()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            close();
            return;
        }
        m_port = ntohs(a.sin_port);
    }
    ~LoopbackPeer() { close(); }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    quint16 port() const { return m_port; }
    QString target() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    // Waits at most timeoutMs for one datagram; empty when none came.
    QByteArray receive(int timeoutMs = 5000)
    {
        // poll returns 1 only when the one descriptor becomes readable within the wait. A timeout,
        // an error or a closed socket all give the empty array.
        pollfd p{m_fd, POLLIN, 0};
        if (m_fd < 0 || ::poll(&p, 1, timeoutMs) != 1)
            return {};
        // 65535 octets is more than any UDP payload, so a datagram is never cut short. The result
        // is trimmed to the length recvfrom returns.
        QByteArray buf(65535, '\0');
        // The sender's address is kept in m_from so that reply() reaches the tool's own ephemeral
        // port.
        socklen_t len = sizeof m_from;
        const ssize_t n = ::recvfrom(m_fd, buf.data(), size_t(buf.size()), 0,
                                     reinterpret_cast<sockaddr*>(&m_from), &len);
        return n < 0 ? QByteArray() : buf.left(qsizetype(n));
    }
    // Replies to the sender of the last datagram received.
    bool reply(const QByteArray& bytes)
    {
        // The reply goes to whatever m_from holds, so it needs a receive() first. It reports
        // success only when the whole datagram was accepted by one sendto.
        return ::sendto(m_fd, bytes.constData(), size_t(bytes.size()), 0,
                        reinterpret_cast<const sockaddr*>(&m_from), sizeof m_from)
            == bytes.size();
    }

private:
    void close()
    {
        // Resetting m_fd to -1 turns the destructor's second close into a no-op.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
    quint16 m_port = 0;
    sockaddr_in m_from{};
};

// Writes one datagram to VTX_CAPTURE_DIR/name.bin, creating the directory if needed and replacing
// any file of that name. Without the variable it does nothing.
void capture(const QString& name, const QByteArray& bytes)
{
    const QString dir = qEnvironmentVariable("VTX_CAPTURE_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name + QStringLiteral(".bin"));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The summary with its request ID replaced, for requests whose ID the tool chooses.
QString withoutRequestId(const QString& summary)
{
    // The spaces on both sides tie the match to the id field. For example, "type=0 id=-17
    // status=0" becomes "type=0 id=* status=0", so a row can hold a fixed expectation.
    return QString(summary).replace(QRegularExpression(QStringLiteral(" id=-?\\d+ ")),
                                    QStringLiteral(" id=* "));
}

// These are the names of the "get batch #1" row, in the order they are sent. The row's n is
// derived with std::size, so adding an entry also raises the expected count (19 as listed).
const char* const kBatch1[] = {
    "1.3.6.1.4.1.4242.3.2.1.2.1.0",     "1.3.6.1.4.1.4242.3.2.3.3.1.0",
    "1.3.6.1.2.1.1.6.0",                "1.3.6.1.4.1.4242.3.2.6.4.3.2.0",
    "1.3.6.1.4.1.4242.3.2.3.1.1.0",     "1.3.6.1.4.1.4242.3.2.6.2.1.3.0",
    "1.3.6.1.4.1.4242.3.2.6.2.1.4.0",   "1.3.6.1.4.1.4242.3.2.1.1.4.0",
    "1.3.6.1.4.1.4242.3.2.6.2.1.6.0",   "1.3.6.1.4.1.4242.3.2.2.2.0",
    "1.3.6.1.4.1.4242.3.2.2.3.0",       "1.3.6.1.4.1.4242.3.2.2.6.0",
    "1.3.6.1.4.1.4242.3.2.1.2.6.0",     "1.3.6.1.4.1.4242.3.2.3.1.6.0",
    "1.3.6.1.4.1.4242.3.2.6.3.8.2.5.0", "1.3.6.1.4.1.4242.3.2.1.2.8.0",
    "1.3.6.1.4.1.4242.3.2.2.1.1.2.1",   "1.3.6.1.4.1.4242.3.2.2.1.1.2.2",
    "1.3.6.1.4.1.4242.3.2.2.1.1.2.3",
};

} // namespace

class TestCodecNetSnmp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void retryAndResponse();
    void traps_data();
    void traps();

private:
    // Starts a net-snmp tool against the peer; it reads no MIB files and no host configuration.
    void start(QProcess& tool, const QString& name, const QStringList& args);
    // Every tool gets this directory as HOME and as its MIB, configuration and persistent-state
    // path, so it reads nothing from the user's or the host's setup.
    QTemporaryDir m_home;
};

void TestCodecNetSnmp::initTestCase()
{
    // Without snmpget the whole class is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("snmpget")).isEmpty())
        QSKIP("net-snmp command-line tools not installed (Debian package snmp; "
              "scripts/install-deps.sh installs it)");
    QVERIFY(m_home.isValid());
}

void TestCodecNetSnmp::start(QProcess& tool, const QString& name, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty MIBS, with MIBDIRS pointing at the empty temporary directory, keeps the tools from
    // loading any MIB, so names are given and printed as numbers.
    env.insert(QStringLiteral("MIBS"), QString());
    env.insert(QStringLiteral("MIBDIRS"), m_home.path());
    env.insert(QStringLiteral("SNMPCONFPATH"), m_home.path());
    env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), m_home.path());
    env.insert(QStringLiteral("HOME"), m_home.path());
    tool.setProcessEnvironment(env);
    // Separate channels keep stderr out of stdout. That lets retryAndResponse compare stdout line
    // by line and also require stderr to be empty.
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(name, args);
    QVERIFY2(tool.waitForStarted(5000), qPrintable(name));
}

void TestCodecNetSnmp::requests_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args"); // after the target
    QTest::addColumn<QString>("community");
    QTest::addColumn<QString>("expected");

    // A get request carries no values, so each name is expected with t=5 and value 0. The leading
    // dot on the second OID does not appear in the decoded name.
    QTest::newRow("get")
        << "snmpget" << QStringList{"1.3.6.1.2.1.1.2.0", ".1.3.6.1.2.1.1.6.0"} << "public"
        << "community=public type=0 id=* status=0 index=0 n=2 | 1.3.6.1.2.1.1.2.0 t=5 0"
           " | 1.3.6.1.2.1.1.6.0 t=5 0";

    QStringList batch;
    QString batchSummary =
        QStringLiteral("community=viewer type=0 id=* status=0 index=0 n=%1").arg(std::size(kBatch1));
    for (const char* oid : kBatch1) {
        batch << QString::fromLatin1(oid);
        batchSummary += QStringLiteral(" | %1 t=5 0").arg(QString::fromLatin1(oid));
    }
    QTest::newRow("get batch #1") << "snmpget" << batch << "viewer" << batchSummary;

    // A community of 24 'k' octets, longer than any other row's, checks that the summary
    // reproduces it whole.
    const QString longCommunity(24, QLatin1Char('k'));
    QTest::newRow("get with a 24-octet community")
        << "snmpget" << QStringList{"1.3.6.1.4.1.4242.3.2.2.4.0"} << longCommunity
        << QStringLiteral("community=%1 type=0 id=* status=0 index=0 n=1"
                          " | 1.3.6.1.4.1.4242.3.2.2.4.0 t=5 0")
               .arg(longCommunity);
    QTest::newRow("getnext") << "snmpgetnext" << QStringList{"1.3.6.1.4.1.4242.3.2.4"} << "public"
                             << "community=public type=1 id=* status=0 index=0 n=1"
                                " | 1.3.6.1.4.1.4242.3.2.4 t=5 0";
    QTest::newRow("set")
        << "snmpset"
        << QStringList{"1.3.6.1.4.1.4242.3.2.1.1.4.0", "i", "-5",
                       "1.3.6.1.2.1.1.6.0", "s", "Lab 3",
                       "1.3.6.1.4.1.4242.3.2.2.2.0", "a", "10.0.0.1",
                       "1.3.6.1.2.1.1.2.0", "o", "1.3.6.1.4.1.4242.4.1",
                       "1.3.6.1.4.1.4242.3.2.3.3.3.0", "x", "00 20 A6 11 22 33",
                       "1.3.6.1.4.1.4242.9.1.0", "u", "4294967295",
                       "1.3.6.1.4.1.4242.9.2.0", "t", "1234"}
        << "private"
        << "community=private type=3 id=* status=0 index=0 n=7"
           " | 1.3.6.1.4.1.4242.3.2.1.1.4.0 t=2 -5"
           " | 1.3.6.1.2.1.1.6.0 t=4 4C 61 62 20 33"
           " | 1.3.6.1.4.1.4242.3.2.2.2.0 t=64 31 30 2E 30 2E 30 2E 31"
           " | 1.3.6.1.2.1.1.2.0 t=6 31 2E 33 2E 36 2E 31 2E 34 2E 31 2E 34 32 34 32 2E 34 2E 31"
           " | 1.3.6.1.4.1.4242.3.2.3.3.3.0 t=4 00 20 A6 11 22 33"
           " | 1.3.6.1.4.1.4242.9.1.0 t=66 4294967295"
           " | 1.3.6.1.4.1.4242.9.2.0 t=67 1234";
}

void TestCodecNetSnmp::requests()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(QString, community);
    QFETCH(QString, expected);

    LoopbackPeer peer;
    QVERIFY(peer.port() != 0);
    QProcess process;
    // -v1 selects SNMPv1 and -On keeps OIDs numeric. -r0 with -t1 allows a single try with a
    // one-second timeout. The row's arguments follow the target.
    start(process, tool,
          QStringList{"-v1", "-c", community, "-r0", "-t1", "-On", peer.target()} + args);
    const QByteArray datagram = peer.receive();
    // Nothing answers the request, so the tool is killed once its datagram has arrived instead of
    // being left to time out.
    process.kill();
    process.waitForFinished(5000);
    QVERIFY2(!datagram.isEmpty(), "no datagram from the tool");
    // The capture name is the data tag with each run of non-word characters turned into '-', so
    // "get batch #1" becomes "get-batch-1".
    capture(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-"),
            datagram);

    const auto r = decodeGuarded(datagram);
    QVERIFY(r.guardsIntact && r.pointersInside);
    QCOMPARE(withoutRequestId(summary(r)), expected);
}

void TestCodecNetSnmp::retryAndResponse()
{
    // snmpget asks, gets no answer, asks again with the same request ID; our GetResponse to the
    // retry must come out of snmpget as the values we encoded.
    LoopbackPeer peer;
    QVERIFY(peer.port() != 0);
    const QStringList oids{"1.3.6.1.4.1.4242.3.2.1.2.1.0", "1.3.6.1.2.1.1.6.0",
                           "1.3.6.1.4.1.4242.3.2.2.2.0",   "1.3.6.1.2.1.1.2.0",
                           "1.3.6.1.4.1.4242.3.2.6.2.1.3.0", "1.3.6.1.4.1.4242.3.2.4.1.1.0",
                           "1.3.6.1.4.1.4242.9.1.0",       "1.3.6.1.4.1.4242.9.2.0",
                           "1.3.6.1.4.1.4242.9.3.0"};
    QProcess process;
    start(process, QStringLiteral("snmpget"),
          QStringList{"-v1", "-c", "viewer", "-r1", "-t1", "-On", "-Oe", peer.target()} + oids);

    const QByteArray first = peer.receive();
    const QByteArray retry = peer.receive();
    QVERIFY2(!first.isEmpty() && !retry.isEmpty(), "snmpget did not send twice");
    const auto a = decodeGuarded(first);
    const auto b = decodeGuarded(retry);
    QCOMPARE(a.status, DecodeStatus::Message);
    QCOMPARE(b.decoded.requestId, a.decoded.requestId);
    QCOMPARE(summary(b), summary(a));
    // Every requested OID must be present, so the values below can be set by their index in oids.
    QCOMPARE(a.decoded.count, int(oids.size()));

    // Names come from the decoded request, so the response echoes exactly what snmpget asked for.
    // Values and types are sized to match and filled by index.
    BindingSet set;
    for (int i = 0; i < a.decoded.count; ++i)
        set.names.push_back(a.decoded.ids[i]);
    set.values.resize(set.names.size());
    set.types.resize(set.names.size());
    const auto put = [&set](int i, SnmpObjectType type, SnmpObjectValue value) {
        set.types[size_t(i)] = type;
        set.values[size_t(i)] = value;
    };
    // Pointer-valued types go through a Counted record that set.records keeps alive for the rest
    // of the test, and the binding takes that record's slot.
    const auto putCounted = [&set, &put](int i, SnmpObjectType type, const QByteArray& octets,
                                         int lengthField = -1) {
        set.records.push_back(std::make_unique<Counted>(octets, lengthField));
        put(i, type, set.records.back()->slot());
    };
    putCounted(0, SNMP_TYPE_OCTETS, hex("00 20 A6 11 22 33"));
    putCounted(1, SNMP_TYPE_OCTETS, "Lab 3 north");
    putCounted(2, SNMP_TYPE_IPADDRESS, "10.0.0.1");
    // 21 octets covers the 20 characters of the dotted OID plus the literal's terminating NUL.
    putCounted(3, SNMP_TYPE_OID, QByteArray("1.3.6.1.4.1.4242.4.1", 21), 0);
    put(4, SNMP_TYPE_INTEGER, -129);
    put(5, SNMP_TYPE_COUNTER, SnmpObjectValue(4294967295LL));
    put(6, SNMP_TYPE_GAUGE, 128);
    put(7, SNMP_TYPE_TIMETICKS, 1234);
    put(8, SNMP_TYPE_NULL, 0);

    // 65507 octets is the largest UDP payload over IPv4, and the whole response must fit in one
    // datagram.
    GuardedBuffer buffer(65507);
    // The response carries the retry's request ID, which equals the first one, so snmpget takes it
    // as the answer to its pending request.
    const auto series = buildAll(buffer, "viewer", 2, b.decoded.requestId, 0, 0, set.view());
    QCOMPARE(series.status, BuildStatus::Ok);
    QCOMPARE(series.datagrams.size(), 1);
    capture(QStringLiteral("our-getresponse"), series.datagrams.first());
    capture(QStringLiteral("get-retry"), retry);
    // The reply reaches the retry's sender, because the last receive() recorded that address.
    QVERIFY(peer.reply(series.datagrams.first()));

    // After one answer snmpget prints and exits. The ten-second wait covers the one-second retry
    // interval.
    QVERIFY(process.waitForFinished(10000));
    const QString out = QString::fromLatin1(process.readAllStandardOutput());
    const QString err = QString::fromLatin1(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Timeticks count hundredths of a second, so 1234 prints as 0:00:12.34. The Hex-STRING line
    // keeps the space snmpget prints after the last octet. INTEGER -129 and Counter32 4294967295
    // check the sign and the full 32-bit range.
    const QStringList expected{
        ".1.3.6.1.4.1.4242.3.2.1.2.1.0 = Hex-STRING: 00 20 A6 11 22 33 ",
        ".1.3.6.1.2.1.1.6.0 = STRING: \"Lab 3 north\"",
        ".1.3.6.1.4.1.4242.3.2.2.2.0 = IpAddress: 10.0.0.1",
        ".1.3.6.1.2.1.1.2.0 = OID: .1.3.6.1.4.1.4242.4.1",
        ".1.3.6.1.4.1.4242.3.2.6.2.1.3.0 = INTEGER: -129",
        ".1.3.6.1.4.1.4242.3.2.4.1.1.0 = Counter32: 4294967295",
        ".1.3.6.1.4.1.4242.9.1.0 = Gauge32: 128",
        ".1.3.6.1.4.1.4242.9.2.0 = Timeticks: (1234) 0:00:12.34",
        ".1.3.6.1.4.1.4242.9.3.0 = NULL",
    };
    QCOMPARE(lines, expected);
    QVERIFY2(err.isEmpty(), qPrintable(err));
}

void TestCodecNetSnmp::traps_data()
{
    QTest::addColumn<QStringList>("args"); // after the target
    QTest::addColumn<QString>("expected");

    // These are the enterprise OID, agent address, generic trap 6, specific code 3 and time 1234,
    // in the order snmptrap takes them before any bindings.
    const QStringList head{"1.3.6.1.4.1.4242", "10.1.2.3", "6", "3", "1234"};
    QTest::newRow("trap with bindings")
        << head + QStringList{"1.3.6.1.2.1.1.6.0", "s", "hello",
                              "1.3.6.1.4.1.4242.3.2.2.2.0", "a", "10.9.8.7",
                              "1.3.6.1.4.1.4242.3.2.1.1.4.0", "i", "7"}
        << "community=public trap ent=1.3.6.1.4.1.4242 agent=10.1.2.3 generic=6 specific=3"
           " time=1234 n=3 | 1.3.6.1.2.1.1.6.0 t=4 68 65 6C 6C 6F"
           " | 1.3.6.1.4.1.4242.3.2.2.2.0 t=64 31 30 2E 39 2E 38 2E 37"
           " | 1.3.6.1.4.1.4242.3.2.1.1.4.0 t=2 7";
    QTest::newRow("trap without bindings")
        << head
        << "community=public trap ent=1.3.6.1.4.1.4242 agent=10.1.2.3 generic=6 specific=3"
           " time=1234 n=0";
    // Generic 0 with specific 0, and a time of 4294967295, the largest 32-bit value, carry the
    // unsigned timestamp through unchanged.
    QTest::newRow("cold start")
        << QStringList{"1.3.6.1.4.1.4242.4.1", "192.0.2.254", "0", "0", "4294967295"}
        << "community=public trap ent=1.3.6.1.4.1.4242.4.1 agent=192.0.2.254 generic=0"
           " specific=0 time=4294967295 n=0";
}

void TestCodecNetSnmp::traps()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);

    LoopbackPeer peer;
    QVERIFY(peer.port() != 0);
    QProcess process;
    start(process, QStringLiteral("snmptrap"),
          QStringList{"-v1", "-c", "public", peer.target()} + args);
    const QByteArray datagram = peer.receive();
    // A v1 trap gets no answer, so snmptrap exits by itself after sending. It must exit 0, and no
    // kill is needed.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(!datagram.isEmpty(), "no trap from snmptrap");
    capture(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-"),
            datagram);

    const auto r = decodeGuarded(datagram);
    QVERIFY(r.guardsIntact && r.pointersInside);
    QCOMPARE(summary(r), expected);
}

QTEST_GUILESS_MAIN(TestCodecNetSnmp)
#include "tst_codec_netsnmp.moc"
