// vtxsim: serves simulated Veyra units over SNMPv1. Options and formats: sim/README.md.
#include "controlchannel.h"
#include "simserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace vtxsim;

namespace {

// Prints the reason with the program's prefix and returns 1 for main to use as its exit status.
int fail(const QString& why) {
    std::fprintf(stderr, "vtxsim: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vtxsim"));
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Simulated Korvane Veyra units (SNMPv1, UDP port 161)."));
    cli.addHelpOption();
    const QCommandLineOption network(QStringLiteral("network"),
                                     QStringLiteral("Units from a JSON network file."),
                                     QStringLiteral("file"));
    const QCommandLineOption generate(QStringLiteral("generate"),
                                      QStringLiteral("Generate N units of mixed types."),
                                      QStringLiteral("N"));
    const QCommandLineOption first(QStringLiteral("first-address"),
                                   QStringLiteral("First generated address (10.77.1.1)."),
                                   QStringLiteral("address"), QStringLiteral("10.77.1.1"));
    const QCommandLineOption trapTo(
        QStringLiteral("trap-to"),
        QStringLiteral("Trap destination of generated units ($VTX_MANAGER_ADDR)."),
        QStringLiteral("address"));
    const QCommandLineOption logFile(QStringLiteral("log"),
                                     QStringLiteral("Append the request log to a file."),
                                     QStringLiteral("file"));
    const QCommandLineOption logStdout(QStringLiteral("log-stdout"),
                                       QStringLiteral("Write the request log to standard output."));
    const QCommandLineOption controlPath(QStringLiteral("control"),
                                         QStringLiteral("Take control commands on a local socket."),
                                         QStringLiteral("path"));
    const QCommandLineOption controlStdin(
        QStringLiteral("stdin-control"),
        QStringLiteral("Take control commands on standard input."));
    const QCommandLineOption restartMs(QStringLiteral("restart-ms"),
                                       QStringLiteral("Restart time of every unit (simulated ms)."),
                                       QStringLiteral("ms"));
    const QCommandLineOption hostNetwork(
        QStringLiteral("allow-host-network"),
        QStringLiteral("Serve outside a private test network (loopback addresses only)."));
    cli.addOptions({network, generate, first, trapTo, logFile, logStdout, controlPath, controlStdin,
                    restartMs, hostNetwork});
    cli.process(app);

    // One clock serves both loading and the server, so boot and counter times share its scale.
    const SimClock clock;
    LoadResult loaded;
    // Exactly one source must be chosen; giving both options or neither is rejected.
    if (cli.isSet(network) == cli.isSet(generate))
        return fail(QStringLiteral("give either --network FILE or --generate N"));
    if (cli.isSet(network)) {
        loaded = loadNetworkFile(cli.value(network), clock.now());
    } else {
        bool ok = false;
        const int n = cli.value(generate).toInt(&ok);
        // A non-numeric count fails through `ok`, and so does any count outside 1 to 60000.
        if (!ok || n < 1 || n > 60000)
            return fail(QStringLiteral("--generate takes a number from 1 to 60000"));
        // --trap-to takes precedence over the environment variable; when neither is set, the text
        // is empty and no trap destination is stored.
        const QString trap =
            cli.isSet(trapTo) ? cli.value(trapTo) : qEnvironmentVariable("VTX_MANAGER_ADDR");
        loaded = generateNetwork(n, cli.value(first).toLatin1(), trap.toLatin1(), clock.now());
    }
    if (!loaded.error.isEmpty())
        return fail(loaded.error);

    // Units broadcast-answer and send traps: outside a private network namespace only loopback
    // addresses are allowed, so nothing leaves the machine.
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1")) {
        // Unless VTX_NETNS is exactly "1", each unit needs both --allow-host-network and a 127.
        // address. The first unit that lacks either stops startup, and the message names its
        // address.
        for (const auto& u : loaded.units)
            if (!cli.isSet(hostNetwork) || !u->address().startsWith("127."))
                return fail(
                    QStringLiteral("refusing to serve %1 outside a private test network; run it "
                                   "through scripts/netns-run.sh")
                        .arg(QString::fromLatin1(u->address())));
    }
    // The option overrides every unit's restart time, including times set in a network file; a
    // non-number reads as 0 and a negative value becomes 0.
    if (cli.isSet(restartMs))
        for (auto& u : loaded.units)
            u->restartMs = qMax(0, cli.value(restartMs).toInt());

    RequestLog log;
    // Logging to the console and to a file can both be enabled at once.
    log.setStdout(cli.isSet(logStdout));
    QString error;
    if (cli.isSet(logFile) && !log.openFile(cli.value(logFile), &error))
        return fail(QStringLiteral("cannot open the log %1: %2").arg(cli.value(logFile), error));

    // The count is taken here because the units are moved into the server on the next line.
    const int count = int(loaded.units.size());
    SimServer server(std::move(loaded.units), clock, log);
    ControlChannel control(server);
    if (cli.isSet(controlPath) && !control.listen(cli.value(controlPath), &error))
        return fail(QStringLiteral("cannot listen on %1: %2").arg(cli.value(controlPath), error));
    // Commands can come from the socket, from standard input or from both.
    if (cli.isSet(controlStdin))
        control.readStdin();
    // The ready line is flushed at once so that a process reading this output sees it without
    // waiting for the buffer to fill.
    QObject::connect(&server, &SimServer::ready, &app, [count] {
        std::printf("vtxsim: ready %d units\n", count);
        std::fflush(stdout);
    });
    // A server failure is printed and ends the event loop with exit status 1.
    QObject::connect(&server, &SimServer::failed, &app, [](const QString& why) {
        std::fprintf(stderr, "vtxsim: %s\n", qPrintable(why));
        QCoreApplication::exit(1);
    });
    // The queued connection makes quit run from the event loop instead of inside the call that
    // emits the request.
    QObject::connect(&server, &SimServer::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    server.start();
    return app.exec();
}
