// Test fixture: runs the vtxsim program (inside the private test network), talks to its
// control channel on standard input and reads its request log.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a command-line tool to its end (bounded: every tool here uses short timeouts).
inline ToolResult runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        r.err = "did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

class SimProcess {
public:
    // `netns`: a namespace of the test network to serve the units in (for example
    // $VTX_REMOTE_NETNS); empty: the test's own.
    explicit SimProcess(QString netns = {}) : m_netns(std::move(netns)) {}
    ~SimProcess() { stop(); }

    bool start(const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        m_logPath = m_dir.filePath(QStringLiteral("requests.log"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList command =
            QStringList{QStringLiteral(VTX_SIM_BINARY)} + args +
            QStringList{QStringLiteral("--log"), m_logPath, QStringLiteral("--stdin-control")};
        // `ip netns exec` runs the simulator in the process it starts, so stop() reaches it.
        if (!m_netns.isEmpty())
            command = QStringList{QStringLiteral("ip"), QStringLiteral("netns"),
                                  QStringLiteral("exec"), m_netns} +
                      command;
        m_process.start(command.first(), command.mid(1));
        return readLineStartingWith("vtxsim: ready").startsWith("vtxsim: ready");
    }

    // The units of a network file, their clock at `timeScale` (VTX_TIME_SCALE); a manager in
    // the test sets its own time source to the same scale.
    bool startNetwork(const QString& networkFile, double timeScale) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VTX_TIME_SCALE"), QString::number(timeScale));
        return start({QStringLiteral("--network"), networkFile}, env);
    }

    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Sends one control command; returns its answer lines (the last one "ok" or "error ...").
    QList<QByteArray> control(const QByteArray& command) {
        m_process.write(command + '\n');
        QList<QByteArray> lines;
        for (;;) {
            const QByteArray line = readLineStartingWith("");
            if (line.isEmpty())
                return lines;
            lines.append(line);
            if (line == "ok" || line.startsWith("error"))
                return lines;
        }
    }

    QList<QByteArray> logLines() const {
        QFile f(m_logPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().split('\n');
    }

    // Waits (bounded) until a log line contains every one of `parts`; returns it or empty.
    QByteArray waitForLog(const QList<QByteArray>& parts, int timeoutMs = 10000) const {
        QDeadlineTimer deadline(timeoutMs);
        do {
            for (const QByteArray& line : logLines())
                if (std::all_of(parts.begin(), parts.end(),
                                [&](const QByteArray& p) { return line.contains(p); }))
                    return line;
            QTest::qWait(20);
        } while (!deadline.hasExpired());
        return {};
    }

private:
    QByteArray readLineStartingWith(const QByteArray& prefix) {
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            if (m_process.state() == QProcess::NotRunning)
                return {};
            m_process.waitForReadyRead(100);
        }
        return {};
    }

    QString m_netns;
    QTemporaryDir m_dir;
    QString m_logPath;
    QProcess m_process;
};
