// Local discovery of N simulated units: the main window's view (shown, offscreen), the unit list,
// its grids and list view, and local discovery as the window wires them, against one vtxsim
// process serving N generated units, inside the private test network. Prints the units listed,
// the time from the first broadcast to the complete list, CPU seconds, peak memory and the
// longest stall of the event loop.
//
// With --remote (run through scripts/netns-run.sh --remote and tests/remote/with-remote-units.sh)
// the units behind routers run as well, as the window wires them: five seeds, two of them the
// remote subnets of the test network, scanned every second, and the keep-alive worker checking
// the listed units every second. The bench then goes on measuring for --after-ms after the list
// is complete, and prints what scanning found and the CPU of the threads.
#include "manager/views/mainview.h"
#include "manager/session/operationgate.h"
#include "manager/session/recordingservices.h"
#include "manager/main/mainstate.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/snmp/requestbindings.h"
#include "manager/views/mainwindowview.h"
#include "manager/remote/discoverysettings.h"
#include "manager/remote/remotediscovery.h"
#include "manager/remote/tf_nad.h"
#include "manager/session/localdiscovery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// CPU seconds of another process (the simulator), from /proc/<pid>/stat.
double processCpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command name in parentheses; utime and stime are fields 14 and 15.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// CPU seconds of the calling thread.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// RNAD.CFG of the remote run: the two remote subnets of the test network among five seeds, the
// scan and the keep-alive check every second, no repeated local broadcast.
bool writeRemoteSettings(const QString& folder) {
    DiscoverySettings s = DiscoverySettings::defaults();
    const char* seeds[][2] = {{"10.78.1.0", "255.255.255.0"},
                              {"10.79.0.0", "255.255.0.0"},
                              {"10.80.0.0", "255.255.0.0"},
                              {"172.20.4.0", "255.255.255.0"},
                              {"192.168.90.0", "255.255.255.0"}};
    for (size_t i = 0; i < std::size(seeds); ++i) {
        s.seed[i] = QString::fromLatin1(seeds[i][0]);
        s.mask[i] = QString::fromLatin1(seeds[i][1]);
    }
    s.queryCount = 1;
    s.queryUnit = 1;
    s.Broadcast = false;
    s.Enable = true;
    s.KeepEnable = true;
    s.keepCount = 1;
    s.keepUnit = 1;
    QSaveFile file(folder + u'/' + QString::fromLatin1(DiscoverySettings::kFileName));
    return file.open(QIODevice::WriteOnly) && file.write(s.toIni()) >= 0 && file.commit();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int units = 2000;
    int waitMs = 60000;
    bool remote = false;
    int afterMs = -1;
    QString sim = QStringLiteral(VTX_SIM_BINARY);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--units" && i + 1 < args.size())
            units = args[++i].toInt();
        else if (args[i] == u"--wait-ms" && i + 1 < args.size())
            waitMs = args[++i].toInt();
        else if (args[i] == u"--sim" && i + 1 < args.size())
            sim = args[++i];
        else if (args[i] == u"--remote")
            remote = true;
        else if (args[i] == u"--after-ms" && i + 1 < args.size())
            afterMs = args[++i].toInt();
        else {
            std::fprintf(stderr, "usage: bench_discovery [--units N] [--wait-ms MS] [--sim PATH]"
                                 " [--remote] [--after-ms MS]\n");
            return 2;
        }
    }
    // The scan reaches the remote units (hosts 5 to 23 of their subnets) about 25 s in.
    if (afterMs < 0)
        afterMs = remote ? 25000 : 0;
    if (remote && qEnvironmentVariable("VTX_REMOTE_NETNS").isEmpty()) {
        std::fprintf(stderr, "bench_discovery: --remote runs through scripts/netns-run.sh --remote"
                             " and tests/remote/with-remote-units.sh\n");
        return 2;
    }
    if (qEnvironmentVariable("VTX_NETNS") != u"1") {
        std::fprintf(stderr, "bench_discovery: run it through scripts/netns-run.sh\n");
        return 2;
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(sim, {QStringLiteral("--generate"), QString::number(units),
                        QStringLiteral("--stdin-control")});
    if (!process.waitForReadyRead(120000) || !process.readLine().startsWith("vtxsim: ready")) {
        std::fprintf(stderr, "bench_discovery: the simulator did not start\n");
        return 1;
    }

    QMainWindow window;
    Ui::TMainSnmpManagerForm form;
    form.setupUi(&window);
    const MainView view(window, form);
    MainState state;
    OperationGate gate;
    // The grid shows every unit through its filter; the other concerns are not there.
    RecordingServices services;
    vtx::RecordingDialogs dialogs;
    TSnmpPlus SnmpPlus1;
    RequestBindings bindings;
    UnitListAndDiscovery list(view, state, gate, services, dialogs, SnmpPlus1, bindings);
    // As at start-up: sorted by address.
    list.model().setSortColumn(0);
    view.units.EditCommunity->setText(QStringLiteral("viewer"));

    // Units behind routers, as the window wires them.
    QTemporaryDir settingsFolder;
    std::unique_ptr<Tf_NAD> nad;
    std::unique_ptr<RemoteDiscovery> remoteDiscovery;
    int remoteFound = 0;
    int keepAliveChecks = 0;
    // Rows of the remote subnets, so that the local figures stay those of the segment.
    int remoteListed = 0;
    QObject::connect(&list.model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             remoteListed += !list.model().address(row).startsWith(u"10.77.");
                     });
    const auto localListed = [&] { return list.model().count() - remoteListed; };
    if (remote) {
        if (!settingsFolder.isValid() || !writeRemoteSettings(settingsFolder.path())) {
            std::fprintf(stderr, "bench_discovery: cannot write the discovery settings\n");
            return 1;
        }
        nad = std::make_unique<Tf_NAD>(
            dialogs, DiscoverySettingsFile(settingsFolder.path(), settingsFolder.path()), &window);
        const Ui::UnitsPanel& u = view.units;
        remoteDiscovery = std::make_unique<RemoteDiscovery>(
            list.model(), list.gridFilter(), list.discovery().localSegmentList(), *nad,
            [&view] { return view.units.EditCommunity->text(); },
            RemoteDiscovery::Controls{*form.NADLed,
                                      {u.SpB_1, u.SpB_2, u.SpB_3, u.SpB_4, u.SpB_5, u.SpB_6},
                                      {u.Label_1, u.Label_2, u.Label_3, u.Label_4, u.Label_5,
                                       u.Label_6},
                                      *form.sb_seedstatistic,
                                      window});
        list.model().setSeedAddressTest([&remoteDiscovery](const QString& address) {
            return remoteDiscovery->inSeedAddressSet(address);
        });
        QObject::connect(&list.discovery(), &LocalDiscovery::answersCollected,
                         remoteDiscovery.get(), &RemoteDiscovery::localSegmentChanged);
        QObject::connect(&remoteDiscovery->scanner(), &RemoteScanner::unitFound,
                         [&remoteFound] { ++remoteFound; });
        QObject::connect(&remoteDiscovery->keepAlive(), &KeepAlive::hintChanged,
                         [&keepAliveChecks] { ++keepAliveChecks; });
        for (TSnmpPlus* component : {&nad->SnmpPlus1, &nad->SnmpPlus_keep})
            component->Connect(0, QString(), 0);
        nad->SnmpPlus_keep.SetReceiveBuffer();
    }
    window.resize(1000, 700);
    window.show();

    bool connected = false;
    SnmpPlus1.OnConnect = [&connected](TSnmpPlus*, const QString&, quint16, quint16) {
        connected = true;
    };
    if (!SnmpPlus1.Connect(0, QString(), 0)) {
        std::fprintf(stderr, "bench_discovery: no connection\n");
        return 1;
    }
    QElapsedTimer connectWait;
    connectWait.start();
    while (!connected && connectWait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The window drawn before the clock starts.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const long rssBeforeKb = statusKb("VmRSS:");

    // A 5 ms timer that measures how late it fires: the longest wait of the event loop.
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    qint64 longestStallAt = 0;
    int listedAtStall = 0;
    QTimer stallProbe;
    stallProbe.setTimerType(Qt::PreciseTimer);
    // On a loaded machine a late tick may be the scheduler's doing: the window thread's own CPU
    // time across the late tick tells how much of it was ours.
    double lastTickCpu = 0;
    double stallBusyMs = 0;
    double longestBusyMs = 0;
    QObject::connect(&stallProbe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const double tickCpu = threadCpuSeconds();
        if (now - lastTick - 5 > longestStall) {
            longestStall = now - lastTick - 5;
            longestStallAt = now;
            listedAtStall = localListed();
            stallBusyMs = (tickCpu - lastTickCpu) * 1000.0;
        }
        longestBusyMs = std::max(longestBusyMs, (tickCpu - lastTickCpu) * 1000.0);
        lastTick = now;
        lastTickCpu = tickCpu;
    });

    qint64 completeMs = -1;
    double cpuAtComplete = 0;
    qint64 stallAtComplete = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (completeMs < 0 && localListed() >= units) {
            completeMs = clock.elapsed();
            cpuAtComplete = cpuSeconds();
            stallAtComplete = longestStall;
            // From here on the watch itself would be most of the window's work.
            watch.setInterval(50);
        }
        const bool settled = !list.discovery().isRunning() && completeMs >= 0 &&
                             clock.elapsed() >= completeMs + afterMs;
        if (settled || clock.elapsed() > waitMs + afterMs)
            app.quit();
    });

    const double cpuBefore = cpuSeconds();
    const double windowCpuBefore = threadCpuSeconds();
    lastTickCpu = windowCpuBefore;
    const double simCpuBefore = processCpuSeconds(process.processId());
    clock.start();
    stallProbe.start(5);
    watch.start(1);
    if (remoteDiscovery) {
        remoteDiscovery->startKeepAlive();
        remoteDiscovery->startScanning(true);
    }
    list.b_GetIPsClick();
    app.exec();
    stallProbe.stop();
    const double cpu = cpuSeconds() - cpuBefore;
    const double windowCpu = threadCpuSeconds() - windowCpuBefore;
    const double measuredSeconds = double(clock.elapsed()) / 1000.0;
    if (remoteDiscovery)
        remoteDiscovery->stop();
    const double simCpu = processCpuSeconds(process.processId()) - simCpuBefore;

    // Every row found, in address order as the grid's text sort gives it.
    list.model().sortNow();
    int misplaced = 0;
    for (int row = 1; row < list.model().count(); ++row)
        misplaced += list.model().address(row - 1) > list.model().address(row);

    std::printf("units              %d\n", units);
    std::printf("listed             %d (list view %d lines, shown grid %d rows, %d out of order)\n",
                localListed(), list.lines().rowCount(),
                list.gridFilter().shownCount(), misplaced);
    std::printf("complete after     %lld ms from the first broadcast\n", qlonglong(completeMs));
    if (afterMs > 0 && completeMs >= 0) {
        const double untilComplete = cpuAtComplete - cpuBefore;
        std::printf("CPU until complete %.2f s (%.0f us per unit)\n", untilComplete,
                    untilComplete * 1e6 / units);
        std::printf("longest stall      %lld ms until complete\n", qlonglong(stallAtComplete));
        std::printf("CPU in all         %.2f s in %.1f s: window thread %.2f s, other threads"
                    " %.2f s (%.2f%% of a core)\n",
                    cpu, measuredSeconds, windowCpu, cpu - windowCpu,
                    100.0 * (cpu - windowCpu) / measuredSeconds);
    } else {
        std::printf("CPU                %.2f s (%.0f us per unit)\n", cpu, cpu * 1e6 / units);
    }
    if (remote)
        std::printf("remote             %d listed (%d found by the scan), %d keep-alive checks\n",
                    remoteListed, remoteFound, keepAliveChecks);
    std::printf("simulator CPU      %.2f s meanwhile\n", simCpu);
    std::printf("memory             RSS %ld -> %ld kB, peak %ld kB\n", rssBeforeKb,
                statusKb("VmRSS:"), statusKb("VmHWM:"));
    std::printf("longest stall      %lld ms (ending %lld ms after the first broadcast, %d listed;"
                " the window thread ran %.0f ms of it)\n",
                qlonglong(longestStall), qlonglong(longestStallAt), listedAtStall, stallBusyMs);
    std::printf("longest busy gap   %.0f ms of the window thread's own CPU between two ticks\n",
                longestBusyMs);
    std::printf("answers lost       %llu (receive buffer full)\n",
                static_cast<unsigned long long>(list.discovery().lostAnswers()));

    process.write("quit\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return localListed() == units ? 0 : 1;
}
