// Keep-alive monitoring of N listed units, S of them silent: the worker thread and the real
// component against one vtxsim serving the units, with the unit list model. Prints the checks
// made, the marks and removals, the worker's CPU (the process's minus the user-interface
// thread's) and the longest stall of the event loop. Run inside scripts/netns-run.sh.
#include "manager/platform/timesource.h"
#include "manager/remote/keepalive.h"
#include "manager/session/unitlistmodel.h"
#include "manager/snmp/tsnmpplus.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

namespace {

// Counts only the calling thread; main calls it from the event-loop thread, so its difference from
// processCpuSeconds is the other threads' share.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// User plus system time of every thread; the microsecond parts are summed before dividing, so a
// sum above one million is still correct.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The addresses vtxsim --generate gives: 10.77.1.1 upwards, host parts .0 and .255 skipped.
QStringList generatedAddresses(int count) {
    QStringList addresses;
    quint32 a = (10u << 24) | (77u << 16) | (1u << 8) | 1u;
    while (addresses.size() < count) {
        if ((a & 255) != 0 && (a & 255) != 255)
            addresses << QStringLiteral("%1.%2.%3.%4")
                             .arg(a >> 24)
                             .arg((a >> 16) & 255)
                             .arg((a >> 8) & 255)
                             .arg(a & 255);
        ++a;
    }
    return addresses;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"units", "listed units", "N", "2000"},
                       {"silent", "silent units among them", "S", "200"},
                       {"interval-ms", "keep-alive interval", "MS", "1000"},
                       {"seconds", "how long to run (real seconds)", "T", "30"},
                       {"scale", "time scale of the manager and the units", "X", "1"}});
    parser.process(app);
    const int units = parser.value("units").toInt();
    const int silent = parser.value("silent").toInt();
    const int intervalMs = parser.value("interval-ms").toInt();
    const int seconds = parser.value("seconds").toInt();
    // Values are not range-checked; text that does not parse becomes 0.
    const double scale = parser.value("scale").toDouble();
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1")) {
        std::fprintf(stderr, "bench_keepalive: run it through scripts/netns-run.sh\n");
        return 2;
    }
    // Set before the simulator starts, and the same scale is passed to it through VTX_TIME_SCALE,
    // so both sides run on one time scale.
    vtx::setTimeScale(scale);

    QProcess sim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VTX_TIME_SCALE"), QString::number(scale));
    sim.setProcessEnvironment(env);
    sim.start(QStringLiteral(VTX_SIM_BINARY),
              {"--generate", QString::number(units), "--stdin-control"});
    // Ends once the output contains "ready", or after 10 s with no output, in which case the run
    // goes on anyway.
    while (sim.waitForReadyRead(10000) && !sim.readAllStandardOutput().contains("ready")) {
    }
    const QStringList addresses = generatedAddresses(units);
    // Spreads the silent units evenly: 2000 units and 200 silent give every 10, silencing indices
    // 0, 10, ..., 1990. With more silent than units, every is 1 and all units are silenced; with
    // none, the loop does not run.
    const int every = silent > 0 ? qMax(1, units / silent) : units + 1;
    int silenced = 0;
    for (int i = 0; i < units && silenced < silent; i += every, ++silenced)
        sim.write("fault " + addresses[i].toLatin1() + " silent on\n");

    UnitListModel model;
    // Every unit starts Monitored, so keep-alive checks all of them from the first interval.
    for (const QString& address : addresses)
        model.AddOrRefreshUnit(address, QStringLiteral("(AP)"), QString(), MonitorState::Monitored,
                               false);
    int marks = 0;
    int removals = 0;
    // Counts signals, not rows: any data change is a mark, and one rowsRemoved signal may cover
    // several rows.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++marks; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removals; });

    TSnmpPlus component;
    component.Connect(0, QString(), 0);
    component.SetReceiveBuffer();
    KeepAlive keepAlive(model, component, [] { return QStringLiteral("viewer"); });
    int checks = 0;
    QObject::connect(&keepAlive, &KeepAlive::hintChanged, [&] { ++checks; });

    // How late a 5 ms timer fires: the longest stall of the event loop.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestStall = 0;
    QTimer stallProbe;
    stallProbe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stallProbe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // Lateness beyond the 5 ms interval; the first tick is measured from the clock start,
        // where last is 0.
        longestStall = qMax(longestStall, now - last - 5);
        last = now;
    });

    const double mainBefore = threadCpuSeconds();
    const double processBefore = processCpuSeconds();
    clock.start();
    stallProbe.start(5);
    keepAlive.setSettings(true, 1500, intervalMs);
    keepAlive.start();
    // The run length is in real seconds, whatever the time scale.
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    keepAlive.stop();
    // Taken after stop, so wall time includes stopping the worker.
    const double wall = double(clock.elapsed()) / 1000.0;
    const double mainCpu = threadCpuSeconds() - mainBefore;
    // Everything the process used outside the event-loop thread, which this reports as the
    // worker's CPU.
    const double workerCpu = processCpuSeconds() - processBefore - mainCpu;

    sim.write("quit\n");
    // Waits up to 5 s for the simulator to exit; it is not killed if it is still running.
    sim.waitForFinished(5000);
    std::printf("units              %d listed, %d silent, keep-alive interval %d ms, scale %g\n",
                units, silenced, intervalMs, scale);
    std::printf("run                %.1f s: %d checks, %d marks, %d units removed, %d left\n",
                wall, checks, marks, removals, model.count());
    std::printf("worker CPU         %.3f s (%.2f %% of a core)\n", workerCpu,
                100.0 * workerCpu / wall);
    std::printf("window thread CPU  %.3f s (%.2f %% of a core)\n", mainCpu, 100.0 * mainCpu / wall);
    std::printf("longest stall      %lld ms\n", static_cast<long long>(longestStall));
    return 0;
}
