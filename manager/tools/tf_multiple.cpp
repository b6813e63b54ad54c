#include "manager/tools/tf_multiple.h"

#include "manager/mib/mib.h"
#include "manager/platform/dialogs.h"
#include "ui_tf_multiple.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kWriteRequestId = 6;
constexpr int kResetRequestId = 5;

QString resettingText() {
    return QStringLiteral("Resetting unit to activate recent changes");
}

} // namespace

Tf_multiple::Tf_multiple(RequestBindings& bindings, vtx::Dialogs& dialogs, Context context,
                         QWidget* parent)
    : QDialog(parent), SnmpSet(this), ui(std::make_unique<Ui::Tf_multiple>()), m_bindings(bindings),
      m_dialogs(dialogs), m_context(std::move(context)) {
    ui->setupUi(this);
    SnmpSet.setObjectName(QStringLiteral("SnmpSet"));
    SnmpSet.OnRecv = [this](TSnmpPlus*, const QString&, int RequestID, int SnmpError, int, int, int,
                            SnmpObjectId*, SnmpObjectValue*, SnmpObjectType*, const QString& from,
                            quint16 port) { SnmpSetRecv(RequestID, SnmpError, from, port); };
    connect(ui->B_Apply, &QPushButton::clicked, this,
            [this] { m_sequences.start(B_ApplyClick()); });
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

void Tf_multiple::clearSummary() {
    ui->MemoSummary->clear();
}

void Tf_multiple::addSummary(const QString& line) {
    ui->MemoSummary->appendPlainText(line);
}

void Tf_multiple::clearDevices() {
    ui->MemoDevices->clear();
}

void Tf_multiple::addDevice(const QString& line) {
    ui->MemoDevices->appendPlainText(line);
}

QCheckBox& Tf_multiple::resetBox() const {
    return *ui->c_reset;
}

static QStringList lines(const QPlainTextEdit& memo) {
    QStringList result = memo.toPlainText().split(QLatin1Char('\n'));
    if (result.size() == 1 && result.first().isEmpty())
        result.clear();
    return result;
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

QString Tf_multiple::unitAddress(const QString& line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))
            return line.left(i);
    }
    // A line without a blank or a tab has no address column.
    return {};
}

int Tf_multiple::run(vtx::SequenceWaits& outer) {
    if (outer.ended())
        return QDialog::Rejected;
    m_outerEnded =
        connect(&outer, &vtx::SequenceWaits::endedNow, this, [this] { done(QDialog::Rejected); });
    const int result = m_dialogs.execModal(*this);
    disconnect(m_outerEnded);
    return result;
}

void Tf_multiple::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // FormShow
    ui->memo_resultlog->clear();
    SnmpSet.Connect(0, {}, 0);
    ui->b_cancel->setText(QStringLiteral("Cancel"));
    ui->B_Apply->setEnabled(true);
}

void Tf_multiple::done(int result) {
    // FormClose: the sequence stops where it is and nothing more is sent.
    if (m_waits)
        m_waits->end();
    SnmpSet.Disconnect(0);
    QDialog::done(result);
}

void Tf_multiple::b_cancelClick() {
    if (m_context.setMainApply)
        m_context.setMainApply(ui->B_Apply->isEnabled());
    done(QDialog::Rejected);
}

void Tf_multiple::log(const QString& line) {
    ui->memo_resultlog->appendPlainText(line);
}

void Tf_multiple::send(const QString& address, int requestId, const QList<SetBinding>& list) {
    if (list.isEmpty() || !fillBindings(m_bindings, list))
        return;
    m_pending.clear();
    m_pending.sent(requestId, address);
    SnmpSet.SetRequest(address, PendingRequests::kAgentPort,
                       m_context.community ? m_context.community() : QString(), requestId,
                       int(list.size()), m_bindings.ObjectID(), m_bindings.ObjectValue(),
                       m_bindings.ObjectType());
    m_bindings.FreeRequestOids(int(list.size()));
}

void Tf_multiple::SnmpSetRecv(int RequestID, int SnmpError, const QString& from, quint16 port) {
    // Only the unit being served decides its outcome; a late answer of an earlier unit does not.
    if (!m_pending.accept(RequestID, from, port))
        return;
    if (SnmpError != 0)
        m_answeredWithError = true;
    else
        m_answeredWithoutError = true;
    m_replyArrived.wake();
}

QCoro::Task<> Tf_multiple::B_ApplyClick() {
    if (m_applying)
        co_return;
    m_applying = true;
    ui->B_Apply->setEnabled(false);
    m_waits = std::make_unique<vtx::SequenceWaits>();
    vtx::SequenceWaits& waits = *m_waits;

    const bool finished = co_await applyPhases(waits);
    if (!finished) {
        // Closed meanwhile: the window may already be gone from the caller's view.
        m_applying = false;
        co_return;
    }
    if (m_context.clearMainChanges)
        m_context.clearMainChanges();
    ui->B_Apply->setEnabled(false);
    ui->b_cancel->setText(QStringLiteral("Close"));
    m_resetOnly = false;
    m_applying = false;
}

QCoro::Task<bool> Tf_multiple::applyPhases(vtx::SequenceWaits& waits) {
    if (!m_resetOnly) {
        const bool written = co_await writePhase(waits);
        if (!written)
            co_return false;
    }
    const bool paused = co_await waits.sleep(kBeforeResetMs);
    if (!paused)
        co_return false;
    if (!ui->c_reset->isChecked())
        co_return true;
    const bool reset = co_await resetPhase(waits);
    co_return reset;
}

QCoro::Task<bool> Tf_multiple::writePhase(vtx::SequenceWaits& waits) {
    const QString first = summary().value(0);
    const bool runFromShadow = first.left(8) == QLatin1String("Run from");
    for (const QString& line : devices()) {
        const QString address = unitAddress(line);
        if (address.isEmpty()) {
            log(QStringLiteral("Internal error - Invalid IP address"));
            continue;
        }
        m_answeredWithError = m_answeredWithoutError = false;
        send(address, kWriteRequestId, m_variables);
        const bool going = co_await waits.sleep(kAnswerWaitMs, m_replyArrived);
        if (!going)
            co_return false;
        if (m_answeredWithError)
            log(address + QStringLiteral(" - SNMP Error, Check unit type and access rights"));
        else if (!m_answeredWithoutError)
            log(address + (runFromShadow
                               ? QStringLiteral(" - Instruction sent to device")
                               : QStringLiteral(" - Device doesn't respond, Check device status "
                                                "and community string")));
        else
            log(address + QStringLiteral(" - Success"));
    }
    m_pending.clear();
    co_return true;
}

QCoro::Task<bool> Tf_multiple::resetPhase(vtx::SequenceWaits& waits) {
    const QList<SetBinding> reset{SetBinding::integerValue(mib::oidOf("sysReset"), 1)};
    for (const QString& line : devices()) {
        const QString address = unitAddress(line);
        if (address.isEmpty())
            continue;
        send(address, kResetRequestId, reset);
        m_pending.clear(); // the answer is not awaited
        log(QStringLiteral("Resetting: ") + address);
        if (m_context.resetProgressBar && m_context.resetProgressBar()) {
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
