/*
 * Runs the Locate Device window and the locates started from it. b_LocateClick opens the window as
 * a sequence kept by m_sequences, and its locate requests run as separate gate sequences. A locate
 * selects an address already listed. Otherwise it sends the identification query under the Locate
 * operation, waits two seconds and tells the user when the address is still not listed.
 */
#include "manager/tools/locateunit.h"

#include "manager/platform/dialogs.h"
#include "manager/tools/tf_locateunit.h"

LocateUnit::LocateUnit(Context context, QObject* parent)
    : QObject(parent), m_c(std::move(context)) {}

LocateUnit::~LocateUnit() = default;

void LocateUnit::b_LocateClick() {
    // While the window is open, another click does nothing.
    if (m_dialog)
        return;
    m_sequences.start(showWindow());
}

QCoro::Task<> LocateUnit::showWindow() {
    m_dialog = std::make_unique<Tf_locateunit>(m_lastAddress, &m_c.window);
    connect(m_dialog.get(), &Tf_locateunit::locateRequested, this,
            [this](const QString& address) { m_c.gate.start(b_locateClick(address)); });
    connect(m_dialog.get(), &Tf_locateunit::closedWith, this,
            [this](const QString& address) { m_lastAddress = address; });
    const int result = co_await m_c.dialogs.openModal(m_sequences.waits(), *m_dialog);
    Q_UNUSED(result);
    // The window is deleted once its modal run ends, so the next click builds a fresh one from
    // m_lastAddress.
    m_dialog.reset();
}

QCoro::Task<> LocateUnit::b_locateClick(QString address) {
    if (address.trimmed().isEmpty())
        co_return;
    // The guard becomes null if the window is deleted during the wait, so the searching flag is
    // left alone then.
    const QPointer<Tf_locateunit> dialog = m_dialog.get();
    // The address is kept before the listed and gate checks, so even a locate the gate refuses is
    // remembered.
    m_lastAddress = address;
    if (m_c.isListed(address)) {
        m_c.selectListed(address);
        co_return;
    }
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::Locate);
    // Without a run from the gate, nothing is sent.
    if (!run)
        co_return;
    if (dialog)
        dialog->setSearching(true);
    m_c.identify(address);
    // An answer meanwhile lists the unit (local discovery takes it).
    const bool going = co_await run->waits().sleep(kAnswerWaitMs);
    if (dialog)
        dialog->setSearching(false);
    // Waits that were ended stop the locate without a message.
    if (!going)
        co_return;
    if (!m_c.isListed(address)) {
        const vtx::Answer answer = co_await m_c.dialogs.tell(run->waits(),
                                                             vtx::MessageKind::Information,
                                                             notFoundText());
        Q_UNUSED(answer);
    }
}
