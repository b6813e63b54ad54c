// What the write tests share: the reading fixture's window and simulated units, the SetRequests
// a unit received (from the request log) and the user's edits.
#pragma once

#include "manager/session/unitsets.h"
#include "manager/main/reading/tests/readingfixture.h"
#include "manager/main/unitwrites.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/platform/timesource.h"

#include "manager/tools/tf_multiple.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTimer>

namespace writes {

using reading::Fixture;
using reading::logMark;

// One SetRequest a simulated unit received.
struct LoggedSet {
    QDateTime time;
    int requestId = 0;
    QString result;
    QStringList bindings; // "<oid>=<value>" as the log writes them
};

inline QList<LoggedSet> setsTo(const SimProcess& sim, const QString& unit, qsizetype from) {
    QList<LoggedSet> sets;
    const QList<QByteArray> lines = sim.logLines();
    for (qsizetype i = from; i < lines.size(); ++i) {
        // <time> <unit> in <sender>:<port> <community> set <request-id> <result> <binding>...
        const QList<QByteArray> f = lines[i].trimmed().split(' ');
        if (f.size() < 8 || f[1] != unit.toLatin1() || f[2] != "in" || f[5] != "set")
            continue;
        LoggedSet set{QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODateWithMs),
                      f[6].toInt(),
                      QString::fromLatin1(f[7]),
                      {}};
        for (qsizetype k = 8; k < f.size(); ++k)
            set.bindings << QString::fromLatin1(f[k]);
        sets << set;
    }
    return sets;
}

// Every request (get or set) `unit` received from `from` on.
inline int requestsTo(const SimProcess& sim, const QString& unit, qsizetype from) {
    int count = 0;
    const QList<QByteArray> lines = sim.logLines();
    for (qsizetype i = from; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].trimmed().split(' ');
        if (f.size() >= 3 && f[1] == unit.toLatin1() && f[2] == "in")
            ++count;
    }
    return count;
}

// Runs a real event loop until `done` holds (bounded). QTest::qWaitFor never lets the loop
// block, and the library sends datagrams queued by a reply handler when the loop is about to.
template <class Predicate> bool waitUntil(Predicate done, int timeoutMs) {
    QEventLoop loop;
    QTimer poll;
    QDeadlineTimer deadline(timeoutMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(10);
    if (!done())
        loop.exec();
    return done();
}

inline UnitWrites& unitWrites(Fixture& f) {
    auto* writes = f.form.findChild<UnitWrites*>();
    if (!writes)
        qFatal("the main window has no UnitWrites");
    return *writes;
}

// The user types `text` into the edit (its change mark follows).
inline void typeInto(Fixture& f, const char* name, const QString& text) {
    auto* edit = f.control<QLineEdit>(name);
    edit->setText(text);
    f.form.changeTracker().markChanged(edit);
}

// The user picks item `item` of the combo box.
inline void pick(Fixture& f, const char* name, int item) {
    auto* combo = f.control<QComboBox>(name);
    combo->setCurrentIndex(item);
    f.form.changeTracker().markChanged(combo);
}

// Presses Apply and waits until the whole Apply (re-read included) is over.
inline bool applyAndWait(Fixture& f, int timeoutMs = 20000) {
    UnitWrites& writes = unitWrites(f);
    QAbstractButton* apply = f.control<QAbstractButton>("ButtonApply");
    apply->setEnabled(true);
    QTest::mouseClick(apply, Qt::LeftButton);
    return waitUntil([&] { return writes.gate().idle(); }, timeoutMs);
}

// Lists `units`, reads the first one (so the community in use is "writers"), enters multiple
// configuration and selects the lines of lbHosts at `selected`.
inline void enterMultiple(Fixture& f, const QList<std::pair<QString, QString>>& units,
                          const QList<int>& selected) {
    f.listUnits(units);
    f.setCommunity(QStringLiteral("writers"));
    if (!f.clickRow(1))
        qWarning("the read before multiple configuration did not finish");
    f.control<QAction>("Cell")->trigger();
    auto* hosts = f.control<QListView>("lbHosts");
    for (int row : selected)
        hosts->selectionModel()->select(hosts->model()->index(row, 0), QItemSelectionModel::Select);
}

// What the multiple-configuration window showed and logged.
struct MultipleSeen {
    bool shown = false;
    QStringList summary;
    QStringList devices;
    bool resetChecked = false;
    bool resetEnabled = true;
    bool resetOnly = false;
    QStringList resultLog;
    QString closeCaption;
};

// Answers the next modal window, the multiple-configuration window: records what it shows,
// presses its Apply (when `press`), waits until it has served every unit and closes it.
inline void answerMultiple(Fixture& f, MultipleSeen& seen, bool press = true) {
    f.dialogs.queueModal([&seen, press](QDialog& dialog) {
        auto& window = static_cast<Tf_multiple&>(dialog);
        seen.shown = true;
        seen.summary = window.summary();
        seen.devices = window.devices();
        seen.resetChecked = window.resetBox().isChecked();
        seen.resetEnabled = window.resetBox().isEnabled();
        seen.resetOnly = window.resetOnly();
        dialog.show();
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("b_cancel"));
        if (press) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("B_Apply")),
                              Qt::LeftButton);
            (void)waitUntil([&] { return !window.applying(); }, 60000);
        }
        seen.resultLog = window.resultLog();
        seen.closeCaption = cancel->text();
        QTest::mouseClick(cancel, Qt::LeftButton);
        return dialog.result();
    });
}

// The time source at `scale`, and the simulated units of applying-network.json at the same.
inline bool startUnits(SimProcess& sim, double scale) {
    vtx::setTimeScale(scale);
    return sim.startNetwork(QStringLiteral(VTX_APPLYING_NETWORK), scale);
}

inline QString oid(const char* tail) {
    return QStringLiteral("1.3.6.1.4.1.4242.3.2.") + QLatin1String(tail);
}

} // namespace writes
