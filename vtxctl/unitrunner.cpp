/*
 * Runs one asynchronous job per unit through a fixed pool of worker coroutines that take the next
 * index from a shared counter and store each outcome at that unit's position. run() starts the
 * workers, awaits them all and then clears the progress line; finish() reports the failures
 * afterwards.
 */
#include "vtxctl/unitrunner.h"

#include "vtxctl/command.h"

#include <QTextStream>

#include <unistd.h>

#include <cstdio>
#include <vector>

UnitRunner::UnitRunner(QStringList units, int parallel, QString verb)
    : m_units(std::move(units)), m_parallel(parallel), m_verb(std::move(verb)),
      m_outcomes(m_units.size()), m_terminal(isatty(STDERR_FILENO) == 1) {}

QCoro::Task<> UnitRunner::run(Work work) {
    std::vector<QCoro::Task<>> workers;
    // With parallel 8 and 3 units, only 3 workers start. With parallel 0 or below none start, and
    // every outcome stays the default failed one with an empty error.
    const qsizetype count = qMin(qsizetype(m_parallel), m_units.size());
    for (qsizetype i = 0; i < count; ++i)
        workers.push_back(worker(work));
    for (QCoro::Task<>& w : workers)
        co_await w;
    progress(true);
}

QCoro::Task<> UnitRunner::worker(const Work& work) {
    while (m_next < m_units.size()) {
        // The index is claimed before the co_await, and workers interleave only at suspension
        // points, so no two take the same unit.
        const int index = m_next++;
        progress();
        UnitOutcome outcome = co_await work(index, m_units[index]);
        ++m_done;
        if (!outcome.ok)
            ++m_failed;
        m_outcomes[index] = std::move(outcome);
        progress();
    }
}

void UnitRunner::progress(bool last) const {
    if (!m_terminal)
        return;
    if (last) {
        // Returns to the start of the line and erases it, leaving standard error clear for
        // finish()'s messages.
        std::fputs("\r\033[K", stderr);
    } else {
        // The count under way is units claimed but not yet done: 5 claimed with 3 done shows 2.
        const QString line =
            QStringLiteral("\r\033[K%1: %2 of %3 units done, %4 failed, %5 under way")
                .arg(m_verb)
                .arg(m_done)
                .arg(m_units.size())
                .arg(m_failed)
                .arg(m_next - m_done);
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
    std::fflush(stderr);
}

int UnitRunner::finish() const {
    bool failed = false;
    QTextStream err(stderr);
    for (qsizetype i = 0; i < m_units.size(); ++i) {
        if (m_outcomes[i].ok)
            continue;
        failed = true;
        err << "vtxctl: " << m_units[i] << ": " << m_outcomes[i].error << Qt::endl;
    }
    return failed ? kSomeFailed : kAllDone;
}
