// What the write tests share: the reading fixture's window and simulated units, the SetRequests
// a unit received (from the request log) and the user's edits.
#pragma once

#include "manager/main/applying/unitsets.h"
#include "manager/main/reading/tests/readingfixture.h"
#include "manager/main/unitwrites.h"
#include "manager/main/viewlogic/changetracker.h"

#include <QComboBox>
#include <QLineEdit>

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
    return QTest::qWaitFor([&] { return writes.gate().idle(); }, timeoutMs);
}

inline QString oid(const char* tail) {
    return QStringLiteral("1.3.6.1.4.1.4242.3.2.") + QLatin1String(tail);
}

} // namespace writes
