/*
 * Assembles the main window's unit views around one UnitListModel. AliGrid shows it through the
 * grid filter and the look proxy; lbHosts shows the UnitListLines model, under a header list whose
 * title is laid out by the same line function. Local discovery runs as coroutine steps under the
 * OperationGate: the button and the post-show start each begin a Discovery operation and await
 * discover. Session callbacks write the location and the monitored state back into the model.
 */
#include "manager/main/unitlist/unitlistanddiscovery.h"

#include "manager/main/mainstate.h"
#include "manager/platform/dialogs.h"
#include "manager/session/unitsession.h"
#include "manager/views/mainview.h"
#include "manager/views/widgets/unitgrid.h"

#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QToolButton>

UnitListAndDiscovery::UnitListAndDiscovery(const MainView& view, MainState& state,
                                           OperationGate& gate, WindowServices& services,
                                           vtx::Dialogs& dialogs, TSnmpPlus& SnmpPlus1,
                                           RequestBindings& bindings, QObject* parent)
    : QObject(parent), m_gate(gate), m_dialogs(dialogs), m_lines(m_model, state.window),
      m_discovery(m_model, state.window, state.unit, gate, services, SnmpPlus1, bindings),
      m_discoveryView(view, state.window, services, m_discovery),
      m_listView(*view.units.lbHosts, state.window) {
    // The proxies are chained model to filter to look, and the grid shows the last one.
    m_gridLook.setSourceModel(&m_gridFilter);
    view.units.AliGrid->setModel(&m_gridLook);
    // Every line is one text line: the list need not measure thousands of them.
    view.units.lbHosts->setUniformItemSizes(true);
    view.units.lbHosts->setModel(&m_lines);
    // The list's column titles: a line laid out as its lines are and drawn as they are, so
    // that the titles stand over their columns.
    QListView& header = *view.units.lbHostsHeader;
    // The header list owns its model through the parent. Passing false leaves the location
    // unpadded.
    header.setModel(new QStringListModel(
        {UnitListLines::line(
            {QStringLiteral("IP address"), QStringLiteral("Type"), QStringLiteral("Location")},
            false)},
        &header));
    // One line's height, at least the font height, plus the frame on both sides: a 17-pixel row
    // with a 1-pixel frame gives 19.
    const int row = qMax(header.sizeHintForRow(0), header.fontMetrics().height());
    header.setFixedHeight(row + 2 * header.frameWidth());
    QLineEdit* community = view.units.EditCommunity;
    // The lambda reads the edit's text each time the discovery asks, not once here.
    m_discovery.setCommunitySource([community] { return community->text(); });

    QToolButton* getIps = view.main.b_GetIPs;
    getIps->setToolTip(QStringLiteral("Local Network Autodiscovery"));
    connect(getIps, &QAbstractButton::clicked, this, &UnitListAndDiscovery::b_GetIPsClick);
}

QCoro::Task<bool> UnitListAndDiscovery::discover(vtx::SequenceWaits& waits) {
    // A discovery asked for during another one's waits adds nothing.
    if (m_discovery.isRunning())
        co_return true;
    const bool going = co_await m_discovery.run(waits);
    // Ended waits skip the lost-answers warning.
    if (!going)
        co_return false;
    // The receive buffer overflowed: say so rather than show a short list as whole.
    if (const quint32 lost = m_discovery.lostAnswers(); lost > 0) {
        // arg puts the lost count into the warning text.
        const QString text = QString::fromLatin1(LocalDiscoveryView::kLostAnswersText).arg(lost);
        co_await m_dialogs.tell(waits, vtx::MessageKind::Warning, text);
    }
    // The warning's wait can end the sequence, which reports false.
    co_return !waits.ended();
}

QCoro::Task<bool> UnitListAndDiscovery::runLocalDiscoveryIfAsked(vtx::SequenceWaits& waits) {
    // With no file or with Broadcast off, the step succeeds without discovering.
    if (m_settingsFile && m_settingsFile->load().Broadcast)
        co_return co_await discover(waits);
    co_return true;
}

QCoro::Task<> UnitListAndDiscovery::localDiscoveryAtStart() {
    if (!m_settingsFile)
        co_return;
    // The run stays alive across the await, because discover uses its waits by reference.
    std::optional<OperationGate::Run> run = m_gate.begin(OperationGate::Operation::Discovery);
    if (!run)
        co_return;
    co_await runLocalDiscoveryIfAsked(run->waits());
}

QCoro::Task<> UnitListAndDiscovery::b_GetIPsClickTask() {
    std::optional<OperationGate::Run> run = m_gate.begin(OperationGate::Operation::Discovery);
    if (!run)
        co_return; // another operation keeps the window: ignored
    co_await discover(run->waits());
}

void UnitListAndDiscovery::b_GetIPsClick() {
    // The click handler cannot await, so the coroutine is handed to the gate.
    m_gate.start(b_GetIPsClickTask());
}

void UnitListAndDiscovery::unitRead(const UnitSession& unit) {
    // A unit without a location leaves its row as it was.
    if (const std::optional<QString>& location = unit.location())
        m_model.setLocation(unit.address(), *location);
}

void UnitListAndDiscovery::unitAnswered(const QString& address) {
    m_model.setMonitorState(address, MonitorState::Monitored);
}
