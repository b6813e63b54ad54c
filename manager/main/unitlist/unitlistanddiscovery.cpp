#include "manager/main/unitlist/unitlistanddiscovery.h"

#include "manager/views/mainview.h"
#include "manager/main/mainstate.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QListWidget>
#include <QToolButton>

UnitListAndDiscovery::UnitListAndDiscovery(const MainView& view, MainState& state,
                                           OperationGate& gate, WindowServices& services,
                                           vtx::Dialogs& dialogs, TSnmpPlus& SnmpPlus1,
                                           RequestBindings& bindings, QObject* parent)
    : QObject(parent), m_gate(gate), m_list(*view.units.StringAlignGrid_Name, *view.units.lbHosts),
      m_grid(m_list, *view.units.AliGrid, state.SeedViewLock),
      m_discovery(view, state, gate, services, dialogs, m_list, SnmpPlus1, bindings),
      m_listView(*view.units.lbHosts, state) {
    m_grid.rebuild();
    QToolButton* getIps = view.main.b_GetIPs;
    getIps->setToolTip(QStringLiteral("Local Network Autodiscovery"));
    connect(getIps, &QAbstractButton::clicked, this, &UnitListAndDiscovery::b_GetIPsClick);
}

QCoro::Task<bool> UnitListAndDiscovery::runLocalDiscoveryIfAsked(vtx::SequenceWaits& waits) {
    if (m_settingsFile && m_settingsFile->load().Broadcast)
        co_return co_await m_discovery.run(waits);
    co_return true;
}

QCoro::Task<> UnitListAndDiscovery::localDiscoveryAtStart() {
    if (!m_settingsFile)
        co_return;
    std::optional<OperationGate::Run> run = m_gate.begin(OperationGate::Operation::Discovery);
    if (!run)
        co_return;
    co_await runLocalDiscoveryIfAsked(run->waits());
}
