#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

// What became of one unit.
struct UnitOutcome {
    bool ok = false;
    QString error; // why it failed: one line
};

// Serves many units concurrently, at most `parallel` at a time, and shows a progress line on
// standard error while it runs when standard error is a terminal. Each unit's outcome is
// kept in the order the units were given.
class UnitRunner {
public:
    using Work = std::function<QCoro::Task<UnitOutcome>(int index, const QString& address)>;

    UnitRunner(QStringList units, int parallel, QString verb);

    [[nodiscard]] QCoro::Task<> run(Work work);

    const QStringList& units() const { return m_units; }
    const QList<UnitOutcome>& outcomes() const { return m_outcomes; }
    // kAllDone, or kSomeFailed after naming each failed unit on standard error.
    int finish() const;

private:
    [[nodiscard]] QCoro::Task<> worker(const Work& work);
    void progress(bool last = false) const;

    QStringList m_units;
    int m_parallel;
    QString m_verb;
    QList<UnitOutcome> m_outcomes;
    int m_next = 0;
    int m_done = 0;
    int m_failed = 0;
    bool m_terminal = false;
};
