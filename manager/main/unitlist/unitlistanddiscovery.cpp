#include "manager/main/unitlist/unitlistanddiscovery.h"

#include "manager/main/mainstate.h"
#include "manager/remote/discoverysettings.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QListWidget>

namespace {

template <class T> T& required(QWidget& window, const char* name) {
    T* control = window.findChild<T*>(QLatin1String(name));
    if (!control)
        qFatal("the main window's view lacks %s", name);
    return *control;
}

} // namespace

UnitListAndDiscovery::UnitListAndDiscovery(QWidget& window, MainState& state, TSnmpPlus& SnmpPlus1,
                                           RequestBindings& bindings, QTimer& TimerForCounters,
                                           QObject* parent)
    : QObject(parent), m_list(required<StringAlignGrid>(window, "StringAlignGrid_Name"),
                              required<QListWidget>(window, "lbHosts")),
      m_grid(m_list, required<StringAlignGrid>(window, "AliGrid"), state.SeedViewLock),
      m_discovery(window, state, m_list, SnmpPlus1, bindings, TimerForCounters),
      m_listView(m_list.hosts(), state) {
    // The view of all units stands in for the seed view.
    LocalDiscovery::Hooks& hooks = m_discovery.hooks();
    hooks.rebuildSeedView = [this] { m_grid.rebuild(); };
    hooks.tellSeedView = [this](const QString& address) { m_grid.mirror(address); };
    m_grid.rebuild();

    if (auto* button = window.findChild<QAbstractButton*>(QStringLiteral("b_GetIPs"))) {
        button->setToolTip(QStringLiteral("Local Network Autodiscovery"));
        connect(button, &QAbstractButton::clicked, this, &UnitListAndDiscovery::b_GetIPsClick);
    }
}

void UnitListAndDiscovery::runLocalDiscoveryIfAsked() {
    if (m_settingsDirectory && DiscoverySettings::load(*m_settingsDirectory).Broadcast)
        m_discovery.RunLocalDiscovery();
}

void UnitListAndDiscovery::b_GetIPsClick() {
    m_discovery.RunLocalDiscovery();
}
