#pragma once

#include "manager/platform/dialogs.h"
#include "manager/remote/discoverysettings.h"
#include "manager/remote/discoverysettingsfile.h"
#include "manager/snmp/tsnmpplus.h"

#include <QDialog>

#include <array>
#include <memory>

class QAction;
class QLineEdit;
class QComboBox;

namespace Ui {
class Tf_NAD;
}

// The program's own RNAD.CFG: beside the program, or in the user's configuration folder.
DiscoverySettingsFile programSettingsFile();

// "Auto-Discovery Settings": shows and collects the remote-discovery and keep-alive settings;
// the rules live in DiscoverySettings, DiscoverySettingsFile, seedCheckError and
// applyIntervalFloor. The window lives for the whole run of the program and owns the components
// of remote scanning (SnmpPlus1) and of the keep-alive worker (SnmpPlus_keep); the main window
// opens both connections at its first show.
class Tf_NAD : public QDialog {
    Q_OBJECT

public:
    // `dialogs` must outlive the window.
    explicit Tf_NAD(vtx::Dialogs& dialogs, DiscoverySettingsFile file = programSettingsFile(),
                    QWidget* parent = nullptr);
    ~Tf_NAD() override;

    TSnmpPlus SnmpPlus1;
    TSnmpPlus SnmpPlus_keep;

    // The menu item and the label (on a double click) that show this window modally.
    void attachTriggers(QAction& menuItem, QWidget& label);
    void showModal();

    const DiscoverySettingsFile& settingsFile() const { return m_file; }
    const DiscoverySettings& settings() const { return m_settings; }

    // File -> settings, settings -> controls.
    void Load();
    void Show();

    // The keep-alive period: the interval count (Rx_keep_hr) and the unit multiplier shown by
    // Rx_keep_sec: 60 shows "Minutes", 3600 "Hours", any other multiplier "Seconds".
    void presetKeepAlivePeriod(const QString& count, int unitMultiplier);
    QString keepCountText() const;
    int keepUnitMultiplier() const { return m_keepUnit; }
    QString keepUnitText() const;

signals:
    // OK saved the settings and closed the window. Scanning and keep-alive take them up from
    // here: stop scanning when Enable is off, else start it with a rebuilt address set.
    void settingsApplied();
    // The window is being destroyed; its components are still whole.
    void goingAway();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void ch_nadClick();
    void ch_keepaliveClick();
    void b_OKClick();
    void b_CancelClick();

    // One interval's floor and timeout rule on its controls; false when a number is not one.
    bool correctInterval(QLineEdit& count, const QComboBox& unit, const QLineEdit& timeout,
                         const QString& warning);
    // The first configured seed that fails its check shows its message; false then.
    bool seedsPass();
    // Controls -> settings, and settings -> file (a failure is told in a message; false then).
    DiscoverySettings Apply() const;
    bool Save(const DiscoverySettings& settings);

    std::unique_ptr<Ui::Tf_NAD> ui;
    vtx::Dialogs& m_dialogs;
    DiscoverySettingsFile m_file;
    DiscoverySettings m_settings = DiscoverySettings::defaults();
    std::array<QLineEdit*, DiscoverySettings::kSeeds> m_seedEdits{};
    std::array<QLineEdit*, DiscoverySettings::kSeeds> m_maskEdits{};
    QWidget* m_label = nullptr;
    int m_keepUnit = 5;
};
