#pragma once

#include "manager/main/unitlist/localdiscoveryview.h"
#include "manager/main/unitlist/unitgridlook.h"
#include "manager/main/unitlist/unitlistlines.h"
#include "manager/main/unitlist/unitlistview.h"
#include "manager/remote/discoverysettingsfile.h"
#include "manager/session/localdiscovery.h"
#include "manager/session/unitgridfilter.h"
#include "manager/session/unitlistmodel.h"

#include <QObject>
#include <QString>

#include <optional>

class RequestBindings;
class UnitSession;
struct MainState;

namespace vtx {
class Dialogs;
class SequenceWaits;
} // namespace vtx

// The main window's unit list with its views and local discovery, put together: the unit list
// model, the unit grid AliGrid showing it through the grid filter in the monitoring colours,
// lbHosts showing its lines, the lbHosts handlers, b_GetIPs, and the local discovery that may
// run just after the first show.
class UnitListAndDiscovery : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive this object.
    UnitListAndDiscovery(const MainView& view, MainState& state, OperationGate& gate,
                         WindowServices& services, vtx::Dialogs& dialogs, TSnmpPlus& SnmpPlus1,
                         RequestBindings& bindings, QObject* parent = nullptr);

    UnitListModel& model() { return m_model; }
    UnitGridFilter& gridFilter() { return m_gridFilter; }
    const UnitListLines& lines() const { return m_lines; }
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
    // The discovery as a step of a running operation; lost answers are told once it is over.
    // False when its waits were ended.
    [[nodiscard]] QCoro::Task<bool> discover(vtx::SequenceWaits& waits);

    // The action of b_GetIPs: a discovery, unless another operation keeps the window.
    void b_GetIPsClick();

    // A read of the unit ended: its row shows the location the pages show.
    void unitRead(const UnitSession& unit);
    // The unit answered every batch of a read quickly: its row shows it monitored.
    void unitAnswered(const QString& address);

private:
    [[nodiscard]] QCoro::Task<> b_GetIPsClickTask();

    OperationGate& m_gate;
    vtx::Dialogs& m_dialogs;
    UnitListModel m_model;
    UnitGridFilter m_gridFilter{m_model};
    UnitGridLook m_gridLook;
    UnitListLines m_lines;
    LocalDiscovery m_discovery;
    LocalDiscoveryView m_discoveryView;
    UnitListViewHandlers m_listView;
    std::optional<DiscoverySettingsFile> m_settingsFile;
};
