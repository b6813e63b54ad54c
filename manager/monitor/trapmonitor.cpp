/*
 * Connects the trap listener and the trap sender to the Trap Monitor page. A received trap becomes
 * a text line through trapline and is dropped if it repeats within its second. Otherwise it goes
 * into m_lines and, if it matches the filter, into m_pending. queueFlush arranges one showPending
 * at most every kShowEveryMs; that pass counts kernel drops, flushes the trap files and appends
 * the waiting lines to the memo in one call. m_lines keeps up to kMaxLines unfiltered lines so
 * that refilter can rebuild the memo when the filter changes. A listener failure is shown on the
 * page and in a status-bar label until the listener connects.
 */
#include "manager/monitor/trapmonitor.h"

#include "manager/views/mainview.h"
#include "manager/monitor/countersarming.h"
#include "manager/monitor/trapline.h"
#include "manager/platform/system.h"
#include "manager/snmp/tsnmpplus.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// The exception code for a port already taken, which gets its own message.
constexpr int kAddressInUse = 8;

// The lowest port an unprivileged program may open.
int unprivilegedPortStart() {
    // Linux gives the lowest unprivileged port here. When the file cannot be read or holds no
    // number, the usual start of 1024 is taken.
    QFile file(QStringLiteral("/proc/sys/net/ipv4/ip_unprivileged_port_start"));
    if (!file.open(QIODevice::ReadOnly))
        return 1024;
    bool ok = false;
    const int port = file.readAll().trimmed().toInt(&ok);
    return ok ? port : 1024;
}

QString listenerText(int code, const QString& description) {
    const QString detail = description + QStringLiteral(", code ") + QString::number(code);
    if (code == kAddressInUse)
        return QStringLiteral("Traps are not received: UDP port 162 is in use by another "
                              "program (") +
               detail +
               QStringLiteral("). Stop that program, then restart VtxMgr; this command names "
                              "it: sudo ss -ulpn 'sport = :162'");
    // Example: with the start at 1024, port 162 lies below it, so the message names the missing
    // privilege. A system whose start is 0 gets the plain "could not be opened".
    const QString reason = unprivilegedPortStart() > TrapMonitor::kTrapPort
                               ? QStringLiteral("VtxMgr may not open UDP port 162 without the "
                                                "privilege to bind low ports (")
                               : QStringLiteral("UDP port 162 could not be opened (");
    return QStringLiteral("Traps are not received: ") + reason + detail +
           QStringLiteral("). Fix: sudo setcap cap_net_bind_service=+ep ") +
           QCoreApplication::applicationFilePath();
}

QString lostTrapsText(quint32 lost) {
    return QString::number(lost) +
           QStringLiteral(" traps were lost: the receive buffer was full. Raise the system's "
                          "limit with: sudo sysctl -w net.core.rmem_max=16777216, then restart "
                          "VtxMgr");
}

QString trapFilesHint(const TrapHistory& history) {
    const TrapFileSettings& s = history.settings();
    QString hint = QStringLiteral("One file per day in ") + history.directory();
    if (s.keepDays > 0)
        hint += QStringLiteral(", removed after ") + QString::number(s.keepDays) +
                QStringLiteral(" days");
    if (s.maxBytesPerDay > 0)
        hint += QStringLiteral(", at most ") +
                QString::number(s.maxBytesPerDay / TrapFileSettings::kMiB) +
                QStringLiteral(" MiB a day");
    return hint;
}

} // namespace

TrapMonitor::TrapMonitor(const MainView& view, TSnmpPlus& SnmpPlusRxTrap, TSnmpPlus& SnmpPlusTrap,
                         const QString& historyDirectory, QSettings* settings, QObject* parent)
    : QObject(parent), m_view(view), m_listener(SnmpPlusRxTrap), m_trapComponent(SnmpPlusTrap),
      m_ownSettings(settings ? nullptr : vtx::programSettings()),
      m_settings(settings ? *settings : *m_ownSettings),
      m_history(historyDirectory, TrapFileSettings::read(m_settings)),
      m_dropped([this] { return m_listener.droppedDatagrams(); }) {
    // The memo drops its oldest blocks past kMaxLines, matching the cap on m_lines.
    m_view.traps.MemoTrapList->setMaximumBlockCount(kMaxLines);
    // Old files are removed once, when the monitor is made, before any trap is written.
    m_history.removeOldFiles(QDate::currentDate());
    QCheckBox& files = *m_view.traps.cb_TrapFiles;
    files.setChecked(m_history.settings().enabled);
    files.setToolTip(trapFilesHint(m_history));
    connect(&files, &QCheckBox::toggled, this, [this](bool on) {
        // Flushing first means the records waiting when the box is unticked are written before
        // setEnabled(false) drops the buffer.
        m_history.flush();
        m_history.setEnabled(on);
        TrapFileSettings::saveEnabled(m_settings, on);
    });
    // Only the agent address and the two trap numbers are used; the other arguments are ignored.
    m_listener.OnRecvTrap = [this](TSnmpPlus*, const QString&, const QString&,
                                   const QString& NodeDotAddr, int SnmpTrap, int SpecialTrap,
                                   quint32, int, SnmpObjectId*, SnmpObjectValue*, SnmpObjectType*,
                                   const QString&, quint16) {
        SnmpPlusRxTrapRecvTrap(NodeDotAddr, SnmpTrap, SpecialTrap);
    };
    m_listener.OnConnect = [this](TSnmpPlus*, const QString&, quint16, quint16) {
        listenerWorks();
    };
    m_listener.OnException = [this](TSnmpPlus* sender, int code, const QString& description) {
        // Only a connection that could not be opened keeps traps out.
        if (sender->handle() == 0)
            listenerFailed(code, description);
    };
    SnmpPlusTrap.OnException = [this](TSnmpPlus*, int code, const QString& description) {
        SnmpPlusTrapException(code, description);
    };
    connect(m_view.traps.ButtonClearLog, &QPushButton::clicked, this,
            &TrapMonitor::ButtonClearLogClick);
    connect(m_view.traps.e_TrapFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter = text.trimmed();
        refilter();
    });
}

// The components outlive the monitor, and their callbacks capture this, so the callbacks are
// cleared before it goes.
TrapMonitor::~TrapMonitor() {
    m_listener.OnRecvTrap = nullptr;
    m_listener.OnConnect = nullptr;
    m_listener.OnException = nullptr;
    m_trapComponent.OnException = nullptr;
}

void TrapMonitor::SnmpPlusRxTrapRecvTrap(const QString& NodeDotAddr, int SnmpTrap,
                                         int SpecialTrap) {
    // Every datagram read brings the kernel's drop count up to date, repeats too.
    queueFlush();
    // A clock set with setClock takes the place of the system clock.
    const qint64 ms = m_clock ? m_clock().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    // The time text changes once a second.
    if (ms / 1000 != m_timeSecond) {
        m_timeSecond = ms / 1000;
        // With a clock set, it is called a second time here, and the date and time texts come from
        // that reading.
        const QDateTime now = m_clock ? m_clock() : QDateTime::fromMSecsSinceEpoch(ms);
        m_timeText = trapline::timeText(now.time());
        m_secondDay = now.date();
        m_secondText = now.toString(Qt::ISODate);
    }
    const QString& time = m_timeText;
    const std::optional<QString> line = trapline::line(NodeDotAddr, SnmpTrap, SpecialTrap, time);
    if (!line)
        return;
    // Quick view runs before the repeat check, so a repeated trap also brings the page forward.
    quickView();
    // Lines repeat only within one second of one day.
    const QString& second = m_secondText;
    // A line stamped with the new second cannot equal any earlier line, so the set starts empty.
    if (second != m_indexTime) {
        m_indexTime = second;
        m_index.clear();
    }
    if (m_trapLines > 0 && m_index.contains(*line))
        return;
    m_index.insert(*line);
    addLine(*line);
    ++m_trapLines;
    // The file gets the date, time and day worked out in the same pass as the shown line, so a
    // trap just after midnight goes into the new day's file.
    m_history.append(m_secondDay, m_secondText, NodeDotAddr, SnmpTrap, SpecialTrap, *line);
}

void TrapMonitor::SnmpPlusTrapException(int ErrorCode, const QString& ErrorDesc) {
    // The sender's errors go into the list only; they are never written to the trap files.
    addLine(ErrorDesc + QStringLiteral("(Trap): ") + QString::number(ErrorCode));
}

void TrapMonitor::quickView() {
    QTabWidget& pages = *m_view.main.PageControl1;
    const int page = pages.indexOf(m_view.main.TabSheet7);
    // Switches only when quick view is ticked, the unit is in configuration mode and the Trap
    // Monitor tab is visible.
    if (m_view.main.Trapquickview1->isChecked() && countersarming::unitConfigurationMode(m_view) &&
        pages.isTabVisible(page))
        pages.setCurrentIndex(page);
}

void TrapMonitor::ButtonClearLogClick() {
    // Empties the kept lines, the waiting lines and the memo, and resets the repeat check. The
    // trap files keep their records.
    m_lines.clear();
    m_pending.clear();
    m_view.traps.MemoTrapList->clear();
    clearTrapCounter();
}

void TrapMonitor::clearTrapCounter() {
    m_trapLines = 0;
    m_index.clear();
    m_indexTime.clear();
}

bool TrapMonitor::matches(const QString& line) const {
    return m_filter.isEmpty() || line.contains(m_filter, Qt::CaseInsensitive);
}

void TrapMonitor::addLine(const QString& line) {
    // The oldest line leaves m_lines whether or not it matches the filter.
    if (m_lines.size() >= kMaxLines)
        m_lines.removeFirst();
    m_lines.append(line);
    if (!matches(line))
        return;
    // A line that the filter hides stays in m_lines and comes back when refilter runs with another
    // filter.
    m_pending.append(line);
    queueFlush();
}

void TrapMonitor::queueFlush() {
    // Only one timer waits at a time; lines added meanwhile join m_pending and go out with that
    // pass.
    if (m_showQueued)
        return;
    m_showQueued = true;
    // Example: shown 30 ms ago, the pass waits 70 ms. Shown 250 ms ago or never, the delay is 0
    // and the pass runs on the next turn of the event loop.
    const qint64 since = m_sinceShown.isValid() ? m_sinceShown.elapsed() : kShowEveryMs;
    QTimer::singleShot(int(qMax(qint64(0), kShowEveryMs - since)), this, &TrapMonitor::showPending);
}

void TrapMonitor::noteLostTraps() {
    const quint32 dropped = m_dropped ? m_dropped() : 0;
    // A count below the last one is a reopened connection's, counted from 0 again.
    const quint32 lost = dropped >= m_droppedSeen ? dropped - m_droppedSeen : dropped;
    m_droppedSeen = dropped;
    if (lost == 0)
        return;
    m_lostTraps += lost;
    // Here addLine queues nothing new, because m_showQueued is still true, and its line goes out
    // in the current pass.
    addLine(lostTrapsText(lost));
}

void TrapMonitor::showPending() {
    // Still marked queued: the line it may add joins this pass.
    noteLostTraps();
    m_showQueued = false;
    // The interval is measured from this pass, so the next queueFlush waits up to kShowEveryMs
    // from now.
    m_sinceShown.start();
    // Records appended since the last pass are written here, once per pass, even when no line
    // waits for the memo.
    m_history.flush();
    if (m_pending.isEmpty())
        return;
    // Only the newest lines that the memo keeps.
    if (m_pending.size() > kMaxLines)
        m_pending.remove(0, m_pending.size() - kMaxLines);
    m_view.traps.MemoTrapList->appendPlainText(m_pending.join(QLatin1Char('\n')));
    m_pending.clear();
}

void TrapMonitor::refilter() {
    // The waiting lines are already in m_lines and are rebuilt below; clearing them keeps them
    // from being shown twice.
    m_pending.clear();
    QStringList shown;
    for (const QString& line : std::as_const(m_lines))
        if (matches(line))
            shown << line;
    m_view.traps.MemoTrapList->setPlainText(shown.join(QLatin1Char('\n')));
}

void TrapMonitor::listenerFailed(int code, const QString& description) {
    m_listenerMessage = listenerText(code, description);
    m_view.traps.l_TrapListener->setText(m_listenerMessage);
    m_view.traps.l_TrapListener->setVisible(true);
    if (!m_statusLabel) {
        // The label is made on the first failure only, as a child of the window, and is reused
        // after that.
        m_statusLabel = new QLabel(&m_view.window);
        m_statusLabel->setObjectName(QStringLiteral("l_TrapListenerStatus"));
        m_view.window.statusBar()->addPermanentWidget(m_statusLabel, 1);
    }
    m_view.window.statusBar()->show();
    m_statusLabel->setText(m_listenerMessage);
    m_statusLabel->setVisible(true);
}

void TrapMonitor::listenerWorks() {
    m_listenerMessage.clear();
    m_view.traps.l_TrapListener->clear();
    m_view.traps.l_TrapListener->setVisible(false);
    // The label stays in the status bar, hidden, ready for the next failure.
    if (m_statusLabel)
        m_statusLabel->setVisible(false);
}
