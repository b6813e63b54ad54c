/*
 * A modal dialog that sends a job's SNMP set variables to each listed unit and can then reset
 * them. `run` fills the summary and device memos and keeps the window open until it closes or the
 * caller's waits end. Apply starts a coroutine in `m_sequences` that serves the units one by one,
 * pauses, and then resets the chosen ones. `m_unserved` holds the addresses not yet done in the
 * current phase. Every close goes through `done`, which uses this list to log which units a cancel
 * left out.
 */
#include "manager/tools/tf_multiple.h"

#include "manager/platform/dialogs.h"
#include "ui_tf_multiple.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShowEvent>

namespace {

QString resettingText() {
    return QStringLiteral("Resetting unit to activate recent changes");
}

// Splitting empty text gives one empty string; clearing it makes an empty memo an empty list.
QStringList lines(const QPlainTextEdit& memo) {
    QStringList result = memo.toPlainText().split(QLatin1Char('\n'));
    if (result.size() == 1 && result.first().isEmpty())
        result.clear();
    return result;
}

void fill(QPlainTextEdit& memo, const QStringList& lines) {
    memo.clear();
    for (const QString& line : lines)
        memo.appendPlainText(line);
}

} // namespace

Tf_multiple::Tf_multiple(RequestBindings& bindings, vtx::Dialogs& dialogs, Context context,
                         QWidget* parent)
    : QDialog(parent), SnmpSet(this), ui(std::make_unique<Ui::Tf_multiple>()),
      m_dialogs(dialogs), m_context(std::move(context)), m_channel(SnmpSet, bindings),
      m_serving(m_channel) {
    ui->setupUi(this);
    SnmpSet.setObjectName(QStringLiteral("SnmpSet"));
    connect(ui->B_Apply, &QPushButton::clicked, this,
            [this] { m_sequences.start(B_ApplyClick()); });
    // Ending the scope ends the current run's waits, so its pending sleeps and sends return and
    // the coroutine stops.
    connect(&m_sequences, &vtx::SequenceScope::ending, this, [this] {
        if (m_waits)
            m_waits->end();
    });
    connect(ui->b_cancel, &QPushButton::clicked, this, &Tf_multiple::b_cancelClick);
}

Tf_multiple::~Tf_multiple() {
    m_sequences.end();
    SnmpSet.Disconnect(-1);
}

QCheckBox& Tf_multiple::resetBox() const {
    return *ui->c_reset;
}

QStringList Tf_multiple::summary() const {
    return lines(*ui->MemoSummary);
}

QStringList Tf_multiple::devices() const {
    return lines(*ui->MemoDevices);
}

QStringList Tf_multiple::resultLog() const {
    return lines(*ui->memo_resultlog);
}

QString Tf_multiple::community() const {
    return m_context.community ? m_context.community() : QString();
}

// Returns Rejected at once if the caller's waits have already ended. A preset `resetUnits` fixes
// the reset box and locks it for this run only.
QCoro::Task<int> Tf_multiple::run(vtx::SequenceWaits& waits, MultipleJob job) {
    if (waits.ended())
        co_return QDialog::Rejected;
    m_job = std::move(job);
    fill(*ui->MemoSummary, m_job.summary);
    fill(*ui->MemoDevices, m_job.devices);
    if (m_job.resetUnits) {
        ui->c_reset->setChecked(*m_job.resetUnits);
        ui->c_reset->setEnabled(false);
    }
    // Whoever shows the window, it goes when the caller's operation ends.
    const QMetaObject::Connection ended =
        connect(&waits, &vtx::SequenceWaits::endedNow, this, [this] { done(QDialog::Rejected); });
    const int result = co_await m_dialogs.openModal(waits, *this);
    // Disconnected so that a later end of the same waits cannot close the window during another
    // run.
    disconnect(ended);
    if (m_job.resetUnits)
        ui->c_reset->setEnabled(true);
    // The job, its reset-only flag included, belongs to this run only.
    m_job = MultipleJob();
    co_return result;
}

void Tf_multiple::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window, and
    // must not clear the log or reset the buttons.
    if (event->spontaneous())
        return;
    // FormShow
    ui->memo_resultlog->clear();
    SnmpSet.Connect(0, {}, 0);
    ui->b_cancel->setText(QStringLiteral("Cancel"));
    ui->B_Apply->setEnabled(true);
}

void Tf_multiple::done(int result) {
    // Cancel, Esc, the title bar and the caller's end all close here, so all end alike. The
    // main Apply stays usable unless the run served every unit (that cleared the changes).
    if (isVisible() && !m_job.serveUnit && m_context.setMainApply)
        m_context.setMainApply(ui->B_Apply->isEnabled() || m_applying);
    // The sequence stops where it is and nothing more is sent; the log says whom it left.
    if (m_applying && !m_unserved.isEmpty())
        log(m_unservedLine.arg(m_unserved.join(QStringLiteral(", "))));
    m_unserved.clear();
    // Ends the run's waits so its awaits return false and `B_ApplyClick` clears `m_applying`.
    if (m_waits)
        m_waits->end();
    SnmpSet.Disconnect(0);
    QDialog::done(result);
}

void Tf_multiple::b_cancelClick() {
    done(QDialog::Rejected);
}

QString Tf_multiple::notServedLine() {
    return QStringLiteral("Cancelled, units not served: %1");
}

QString Tf_multiple::notResetLine() {
    return QStringLiteral("Cancelled, units not reset: %1");
}

// Lines without a parsable address are left out, which matches the phases that skip them.
void Tf_multiple::expect(const QStringList& devices, const QString& line) {
    m_unserved.clear();
    for (const QString& device : devices) {
        const QString address = unitAddress(device);
        if (!address.isEmpty())
            m_unserved << address;
    }
    m_unservedLine = line;
}

void Tf_multiple::log(const QString& line) {
    ui->memo_resultlog->appendPlainText(line);
}

QCoro::Task<> Tf_multiple::B_ApplyClick() {
    // Keeps a second press from starting a parallel sequence.
    if (m_applying)
        co_return;
    m_applying = true;
    ui->B_Apply->setEnabled(false);
    // Each run gets fresh waits, which `done` ends through `m_waits`.
    m_waits = std::make_unique<vtx::SequenceWaits>();
    vtx::SequenceWaits& waits = *m_waits;

    const bool finished = co_await applyPhases(waits, m_job);
    // Nothing is pending any more, so a later close logs no units.
    m_unserved.clear();
    if (!finished) {
        // Closed meanwhile: the window may already be gone from the caller's view.
        m_applying = false;
        co_return;
    }
    if (!m_job.serveUnit && m_context.clearMainChanges)
        m_context.clearMainChanges();
    ui->B_Apply->setEnabled(false);
    ui->b_cancel->setText(QStringLiteral("Close"));
    m_applying = false;
}

// Takes the job by value, so `run` clearing `m_job` when the window closes does not touch the
// running sequence.
QCoro::Task<bool> Tf_multiple::applyPhases(vtx::SequenceWaits& waits, MultipleJob job) {
    QStringList toReset = job.devices;
    if (!job.resetOnly) {
        const std::optional<QStringList> served = co_await servePhase(waits, job);
        if (!served)
            co_return false;
        toReset = *served;
    }
    // Units awaiting reset are recorded before the pause, so a cancel during the pause lists them
    // as not reset.
    if (ui->c_reset->isChecked())
        expect(toReset, notResetLine());
    const bool paused = co_await waits.sleep(kBeforeResetMs);
    if (!paused)
        co_return false;
    // The box is read again after the pause, because it may have changed in the meantime.
    if (!ui->c_reset->isChecked())
        co_return true;
    expect(toReset, notResetLine());
    const bool reset = co_await resetPhase(waits, toReset);
    co_return reset;
}

QCoro::Task<std::optional<QStringList>> Tf_multiple::servePhase(vtx::SequenceWaits& waits,
                                                                MultipleJob job) {
    if (!job.serveUnit) {
        // True only when the first summary line begins with "Run from"; an empty summary gives
        // false.
        const bool runFromShadow = job.summary.value(0).left(8) == QLatin1String("Run from");
        job.serveUnit = [this, variables = job.variables,
                         runFromShadow](vtx::SequenceWaits& unitWaits, QString address,
                                        const MultipleJob::LogLine&) {
            return writeUnit(unitWaits, std::move(address), variables, runFromShadow);
        };
    }
    const MultipleJob::LogLine logLine = [this](const QString& line) { log(line); };
    QStringList toReset;
    expect(job.devices, notServedLine());
    for (const QString& line : std::as_const(job.devices)) {
        const QString address = unitAddress(line);
        if (address.isEmpty()) {
            log(MultipleServing::invalidAddressLine());
            continue;
        }
        // No value means the waits ended, and the whole sequence stops. The default serving always
        // returns true, so every unit it serves goes on the reset list.
        const std::optional<bool> reset = co_await job.serveUnit(waits, address, logLine);
        if (!reset)
            co_return std::nullopt;
        m_unserved.removeOne(address);
        if (*reset)
            toReset << line;
    }
    co_return toReset;
}

QCoro::Task<std::optional<bool>> Tf_multiple::writeUnit(vtx::SequenceWaits& waits, QString address,
                                                        QList<SetBinding> variables,
                                                        bool runFromShadow) {
    const std::optional<MultipleServing::Outcome> outcome =
        co_await m_serving.serve(waits, address, community(), variables);
    if (!outcome)
        co_return std::nullopt;
    log(MultipleServing::resultLine(address, *outcome, runFromShadow));
    co_return true;
}

QCoro::Task<bool> Tf_multiple::resetPhase(vtx::SequenceWaits& waits, QStringList devices) {
    for (const QString& line : std::as_const(devices)) {
        const QString address = unitAddress(line);
        if (address.isEmpty())
            continue;
        // The reset is sent without waiting for a reply and counted as done at once, so a cancel
        // during the pause that follows does not list this unit.
        m_serving.sendReset(address, community());
        m_unserved.removeOne(address);
        log(MultipleServing::resettingLine(address));
        if (m_context.resetProgressBar && m_context.resetProgressBar()) {
            // The progress window lasts as long as the sleep and is destroyed when the block ends,
            // including on an early return.
            const std::unique_ptr<QDialog> window =
                m_dialogs.openWait(resettingText(), kResetTickMs);
            const bool going = co_await waits.sleep(vtx::waitWindowSpanMs(kResetTickMs));
            if (!going)
                co_return false;
        } else {
            const bool going = co_await waits.sleep(kResetPauseMs);
            if (!going)
                co_return false;
        }
    }
    co_return true;
}
