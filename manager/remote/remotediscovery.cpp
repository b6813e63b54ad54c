/*
 * The constructor wires the scanner's and the keep-alive's hints to the lamp, the seed bar to the
 * grid and Device Status, and the settings window's apply to a rebuilt scan. Seed statistics
 * follow the unit model's insert, change, removal and reset signals. regroup() recounts them when
 * the seeds or the local segment change. Each start reloads the settings before using them.
 */
#include "manager/remote/remotediscovery.h"

#include "manager/remote/tf_nad.h"
#include "manager/remote/tservecestatus.h"
#include "manager/session/localsegmentlist.h"
#include "manager/session/unitgridfilter.h"
#include "manager/session/unitlistmodel.h"
#include "manager/views/widgets/ledlamp.h"

#include <QDateTime>

namespace {

// Pairs each seed's text with its mask, index by index, for the seed groups.
std::array<ScanPosition::Seed, DiscoverySettings::kSeeds> seedsOf(const DiscoverySettings& s) {
    std::array<ScanPosition::Seed, DiscoverySettings::kSeeds> seeds;
    for (size_t i = 0; i < seeds.size(); ++i)
        seeds[i] = {s.seed[i], s.mask[i]};
    return seeds;
}

} // namespace

// NadTimer is declared before m_scanner, so the timer already exists when the scanner takes it.
RemoteDiscovery::RemoteDiscovery(UnitListModel& units, UnitGridFilter& grid,
                                 const LocalSegmentList& localSegment, Tf_NAD& settingsWindow,
                                 std::function<QString()> community, Controls controls,
                                 QObject* parent)
    : QObject(parent), m_units(units), m_grid(grid), m_localSegment(localSegment),
      m_settingsWindow(settingsWindow), m_controls(controls),
      m_scanner(units, settingsWindow.SnmpPlus1, NadTimer, community),
      m_keepAlive(units, settingsWindow.SnmpPlus_keep, community),
      m_seedBar(controls.seedButtons, controls.indicators, controls.sb_seedstatistic) {
    LedLamp& lamp = m_controls.NADLed;
    connect(&m_scanner, &RemoteScanner::lampChanged, &lamp, &LedLamp::setLit);
    connect(&m_scanner, &RemoteScanner::hintChanged, &lamp, &LedLamp::setHint);
    connect(&m_keepAlive, &KeepAlive::hintChanged, &lamp, &LedLamp::setHint);
    connect(&m_scanner, &RemoteScanner::broadcastDue, this, &RemoteDiscovery::broadcastDue);
    connect(&m_seedBar, &SeedBar::selectionChanged, this, [this] { showSelection(); });
    connect(&m_seedBar, &SeedBar::statisticsRequested, this, &RemoteDiscovery::showDeviceStatus);
    // Applying settings restarts the scan with the seed address set rebuilt. It then passes on the
    // keep-alive settings as Load has just read them.
    connect(&m_settingsWindow, &Tf_NAD::settingsApplied, this, [this] {
        startScanning(true);
        const DiscoverySettings& s = m_settingsWindow.settings();
        m_keepAlive.setSettings(s.KeepEnable, s.keepTimeoutMs, s.keepIntervalMs);
    });
    followModel();
    regroup();
}

RemoteDiscovery::~RemoteDiscovery() {
    stop();
}

void RemoteDiscovery::followModel() {
    connect(&m_units, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { countRows(first, last); });
    connect(&m_units, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top, const QModelIndex& bottom) {
                countRows(top.row(), bottom.row());
            });
    connect(&m_units, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // The addresses are read here, while the rows still exist.
                for (int row = first; row <= last; ++row)
                    m_statistics.removeUnit(m_units.address(row));
                // The indicators are painted once the rows are gone.
            });
    connect(&m_units, &QAbstractItemModel::rowsRemoved, this,
            [this] { m_seedBar.showIndicators(m_statistics); });
    connect(&m_units, &QAbstractItemModel::modelReset, this, [this] {
        m_statistics.clearUnits();
        // On an empty model last is -1, so the loop does nothing and only the repaint happens.
        countRows(0, m_units.count() - 1);
    });
}

void RemoteDiscovery::countRows(int first, int last) {
    // Clamped to the model: a first below 0 starts at 0, and rows past the end are skipped. For
    // example, a dataChanged on an invalid index gives row -1.
    for (int row = qMax(0, first); row <= last && row < m_units.count(); ++row) {
        const UnitListModel::Unit& unit = m_units.unit(row);
        m_statistics.setUnit(unit.address, unit.state);
    }
    m_seedBar.showIndicators(m_statistics);
}

void RemoteDiscovery::regroup() {
    const auto seeds = seedsOf(m_settingsWindow.settings());
    m_groups.setSeeds(seeds);
    // The predicate tells units inside the local segment apart, for the local column.
    m_statistics.regroup(m_groups, [this](const QString& address) {
        return m_localSegment.contains(address);
    });
    m_seedBar.showIndicators(m_statistics);
}

void RemoteDiscovery::localSegmentChanged() {
    regroup();
}

void RemoteDiscovery::startScanning(bool rebuild) {
    // Load comes first, so that regroup, the window and the scanner all use the settings just read
    // from the file.
    m_settingsWindow.Load();
    regroup();
    m_settingsWindow.Show();
    m_scanner.start(m_settingsWindow.settings(), rebuild);
}

void RemoteDiscovery::stopScanning() {
    m_scanner.stop();
}

void RemoteDiscovery::startKeepAlive() {
    // Reloaded so that the worker starts with the file's keep-alive settings.
    m_settingsWindow.Load();
    const DiscoverySettings& s = m_settingsWindow.settings();
    m_keepAlive.setSettings(s.KeepEnable, s.keepTimeoutMs, s.keepIntervalMs);
    m_keepAlive.start();
}

void RemoteDiscovery::stop() {
    // The keep-alive worker is joined first; the scanner only stops its timer.
    m_keepAlive.stop();
    m_scanner.stop();
}

void RemoteDiscovery::showAllUnits() {
    m_seedBar.showAll();
    m_grid.showAll();
}

bool RemoteDiscovery::inSeedAddressSet(const QString& address) const {
    return m_scanner.seedAddressSet().contains(address);
}

void RemoteDiscovery::showSelection() {
    const LocalSegmentList& local = m_localSegment;
    // The seed bar's selection gives a test per address, built from the groups and the local
    // segment. The grid shows only the units that pass it.
    m_grid.showOnly(m_seedBar.seedSelection().shownTest(
        m_groups, [&local](const QString& address) { return local.contains(address); }));
}

void RemoteDiscovery::showDeviceStatus() {
    // Takes the seed texts as they stand in the settings window, with no fresh Load.
    std::array<QString, SeedGroups::kSeeds> seedTexts;
    for (size_t i = 0; i < seedTexts.size(); ++i)
        seedTexts[i] = m_settingsWindow.settings().seed[i];
    // Parented to the main window, which also deletes it if the main window goes first.
    auto* window = new TServeceStatus(m_statistics, seedTexts, QDateTime::currentDateTime(),
                                      &m_controls.window);
    // Modal, and gone when it closes; nothing waits for it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}
