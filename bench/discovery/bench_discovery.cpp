// Local discovery of N simulated units: the main window's view (shown, offscreen), the unit list,
// its grids and list view, and local discovery as the window wires them, against one vtxsim
// process serving N generated units, inside the private test network. Prints the units listed,
// the time from the first broadcast to the complete list, CPU seconds, peak memory and the
// longest stall of the event loop.
#include "manager/views/mainview.h"
#include "manager/session/operationgate.h"
#include "manager/session/recordingservices.h"
#include "manager/main/mainstate.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/snmp/requestbindings.h"
#include "manager/views/mainwindowview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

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
    QString sim = QStringLiteral(VTX_SIM_BINARY);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--units" && i + 1 < args.size())
            units = args[++i].toInt();
        else if (args[i] == u"--wait-ms" && i + 1 < args.size())
            waitMs = args[++i].toInt();
        else if (args[i] == u"--sim" && i + 1 < args.size())
            sim = args[++i];
        else {
            std::fprintf(stderr, "usage: bench_discovery [--units N] [--wait-ms MS] [--sim PATH]\n");
            return 2;
        }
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
    QObject::connect(&stallProbe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (now - lastTick - 5 > longestStall) {
            longestStall = now - lastTick - 5;
            longestStallAt = now;
            listedAtStall = list.model().count();
        }
        lastTick = now;
    });

    qint64 completeMs = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (completeMs < 0 && list.model().count() >= units)
            completeMs = clock.elapsed();
        const bool settled = !list.discovery().isRunning() && completeMs >= 0;
        if (settled || clock.elapsed() > waitMs)
            app.quit();
    });

    const double cpuBefore = cpuSeconds();
    const double simCpuBefore = processCpuSeconds(process.processId());
    clock.start();
    stallProbe.start(5);
    watch.start(1);
    list.b_GetIPsClick();
    app.exec();
    stallProbe.stop();
    const double cpu = cpuSeconds() - cpuBefore;
    const double simCpu = processCpuSeconds(process.processId()) - simCpuBefore;

    // Every row found, in address order as the grid's text sort gives it.
    list.model().sortNow();
    int misplaced = 0;
    for (int row = 1; row < list.model().count(); ++row)
        misplaced += list.model().address(row - 1) > list.model().address(row);

    std::printf("units              %d\n", units);
    std::printf("listed             %d (list view %d lines, shown grid %d rows, %d out of order)\n",
                list.model().count(), list.lines().rowCount(),
                list.gridFilter().shownCount(), misplaced);
    std::printf("complete after     %lld ms from the first broadcast\n", qlonglong(completeMs));
    std::printf("CPU                %.2f s (%.0f us per unit)\n", cpu, cpu * 1e6 / units);
    std::printf("simulator CPU      %.2f s meanwhile\n", simCpu);
    std::printf("memory             RSS %ld -> %ld kB, peak %ld kB\n", rssBeforeKb,
                statusKb("VmRSS:"), statusKb("VmHWM:"));
    std::printf("longest stall      %lld ms (ending %lld ms after the first broadcast, %d listed)\n",
                qlonglong(longestStall), qlonglong(longestStallAt), listedAtStall);
    std::printf("answers lost       %llu (receive buffer full)\n",
                static_cast<unsigned long long>(list.discovery().lostAnswers()));

    process.write("quit\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return list.model().count() == units ? 0 : 1;
}
