#pragma once

#include "manager/monitor/traphistory.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QSettings;
class TSnmpPlus;
struct MainView;

// The "Trap Monitor" page: one line per trap received on local port 162, a trap repeated
// within the same second shown once, the errors of SnmpPlusTrap, "&Clear List", quick view,
// a filter by unit address or text, the daily trap files, traps lost to a full receive buffer,
// and what keeps the listener from working when port 162 cannot be opened.
//
// The trap files follow the program's settings (TrapFileSettings): made with the monitor, it
// removes the files that are too old; "Save traps to daily files" turns them off and on and
// keeps the choice in the settings.
class TrapMonitor : public QObject {
    Q_OBJECT

public:
    // Lines kept (and shown) at most; older ones leave the list, not the trap files.
    static constexpr int kMaxLines = 20000;
    static constexpr quint16 kTrapPort = 162;

    // Takes over SnmpPlusRxTrap's trap, connect and error events and SnmpPlusTrap's error
    // events; set up before the components connect. `historyDirectory` empty: the program's
    // data folder; `settings` null: the program's settings. Every reference must outlive this.
    TrapMonitor(const MainView& view, TSnmpPlus& SnmpPlusRxTrap, TSnmpPlus& SnmpPlusTrap,
                const QString& historyDirectory = QString(), QSettings* settings = nullptr,
                QObject* parent = nullptr);
    // Its components' events end with it.
    ~TrapMonitor() override;

    // The handlers, as the components call them.
    void SnmpPlusRxTrapRecvTrap(const QString& NodeDotAddr, int SnmpTrap, int SpecialTrap);
    void SnmpPlusTrapException(int ErrorCode, const QString& ErrorDesc);
    void ButtonClearLogClick();
    void clearTrapCounter();

    // Port 162 could not be opened (`code`, `description` as the library reports them).
    void listenerFailed(int code, const QString& description);
    void listenerWorks();
    // What the page and the status bar say about the listener (empty when it works).
    const QString& listenerMessage() const { return m_listenerMessage; }

    // Lines reach the memo and the trap file at most every kShowEveryMs: a burst of traps is
    // laid out and written once, not line by line. This shows and writes what waits now.
    void showPending();
    static constexpr int kShowEveryMs = 100;

    // Traps the kernel dropped because the listener's receive buffer was full are told in the
    // list as one line per burst. The count by default is the listener's own (tests set theirs).
    using DropCounter = std::function<quint32()>;
    void setDropCounter(DropCounter counter) { m_dropped = std::move(counter); }
    // The traps told as lost so far.
    quint64 lostTraps() const { return m_lostTraps; }

    int trapLineCount() const { return m_trapLines; }
    const QStringList& lines() const { return m_lines; }
    TrapHistory& history() { return m_history; }
    // The clock that stamps the traps (tests set their own).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    void addLine(const QString& line);
    void queueFlush();
    void refilter();
    bool matches(const QString& line) const;
    void quickView();
    void noteLostTraps();

    const MainView& m_view;
    TSnmpPlus& m_listener;
    TSnmpPlus& m_trapComponent;
    std::unique_ptr<QSettings> m_ownSettings;
    QSettings& m_settings;
    TrapHistory m_history;
    QLabel* m_statusLabel = nullptr;
    QStringList m_lines;
    QStringList m_pending;
    bool m_showQueued = false;
    QElapsedTimer m_sinceShown;
    int m_trapLines = 0;
    // The trap lines of the second now under way: only these can repeat (the line holds the
    // time to the second), so the duplicate check costs the same however long the list is.
    QString m_indexTime;
    qint64 m_timeSecond = -1;
    QString m_timeText;
    QSet<QString> m_index;
    QString m_filter;
    QString m_listenerMessage;
    DropCounter m_dropped;
    quint32 m_droppedSeen = 0;
    quint64 m_lostTraps = 0;
    // Empty: the system clock, read as milliseconds (the local time is worked out once a
    // second, not per trap).
    std::function<QDateTime()> m_clock;
    QDate m_secondDay;
    QString m_secondText; // date and time, for the trap file
};
