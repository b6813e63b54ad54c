#pragma once

#include "manager/main/unitlist/localdiscovery.h"
#include "manager/main/unitlist/unitgridmirror.h"
#include "manager/main/unitlist/unitlist.h"
#include "manager/main/unitlist/unitlistview.h"
#include "manager/remote/discoverysettingsfile.h"

#include <QObject>
#include <QString>

#include <optional>

// The main window's unit list with its views and local discovery, put together: the list in
// StringAlignGrid_Name and lbHosts, the displayed grid AliGrid showing all units, the lbHosts
// handlers, b_GetIPs, and the local discovery that may run just after the first show.
class UnitListAndDiscovery : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive this object.
    UnitListAndDiscovery(const MainView& view, MainState& state, OperationGate& gate,
                         WindowServices& services, vtx::Dialogs& dialogs, TSnmpPlus& SnmpPlus1,
                         RequestBindings& bindings, QObject* parent = nullptr);

    UnitList& unitList() { return m_list; }
    UnitGridMirror& unitGrid() { return m_grid; }
    LocalDiscovery& discovery() { return m_discovery; }
    UnitListViewHandlers& listView() { return m_listView; }

    // The post-show local discovery runs only once a settings file is given: it is read when
    // the step comes, and its Broadcast key decides. The program gives its own RNAD.CFG;
    // without a call nothing is broadcast after the first show.
    void setStartupSettingsFile(DiscoverySettingsFile file) { m_settingsFile = std::move(file); }
    // The post-show step: runs local discovery when the settings ask for a local broadcast.
    // False when its waits were ended.
    [[nodiscard]] QCoro::Task<bool> runLocalDiscoveryIfAsked(vtx::SequenceWaits& waits);
    // The same as an operation of its own, once the first show has released the window.
    [[nodiscard]] QCoro::Task<> localDiscoveryAtStart();

    void b_GetIPsClick() { m_discovery.b_GetIPsClick(); }

private:
    OperationGate& m_gate;
    UnitList m_list;
    UnitGridMirror m_grid;
    LocalDiscovery m_discovery;
    UnitListViewHandlers m_listView;
    std::optional<DiscoverySettingsFile> m_settingsFile;
};
