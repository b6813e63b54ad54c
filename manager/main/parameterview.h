#pragma once

#include "manager/main/mainstate.h"

#include <QList>
#include <QString>

#include <utility>

class NamedControls;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class StringAlignGrid;
struct MainView;

namespace Ui {
class AdvancedPage;
class BridgingPage;
class CountersPage;
class IpParametersPage;
class SecurityPage;
class SnmpParametersPage;
class StationControlPage;
class StationStatusPage;
class UnitsPanel;
class WlanParametersPage;
} // namespace Ui

// The parameter pages as a whole: emptying them before a unit is read (or after a failed read)
// and switching the editable controls on or off. Which hopping and ESS ID controls may be
// enabled depends on whether the current unit is an access point. The controls are taken from
// the view once, when the object is made.
class ParameterView {
public:
    // `view` and `state` must outlive this object.
    ParameterView(const MainView& view, MainState& state);
    // The same window found from its root, for the callers that have no typed view yet: the
    // pages are found by their classes.
    ParameterView(const NamedControls& controls, MainState& state);

    // Also forgets the firmware text, which is what FirmwareStaticText shows.
    void clearView() const;
    void setEditable(bool on) const;

private:
    // The forms the pages are built from, and the page control that holds them.
    struct Pages {
        const Ui::UnitsPanel& units;
        const Ui::StationStatusPage& stationStatus;
        const Ui::IpParametersPage& ip;
        const Ui::SnmpParametersPage& snmp;
        const Ui::WlanParametersPage& wlan;
        const Ui::StationControlPage& stationControl;
        const Ui::BridgingPage& bridging;
        const Ui::SecurityPage& security;
        const Ui::CountersPage& counters;
        const Ui::AdvancedPage& advanced;
        const QTabWidget& pageControl;
    };
    static Pages pagesOf(const NamedControls& controls);
    ParameterView(const Pages& pages, MainState& state);

    MainState& m_state;

    QList<QLabel*> m_clearedLabels;
    QList<QLineEdit*> m_clearedEdits;
    QList<QComboBox*> m_combos;
    QList<QAbstractButton*> m_authenticationTypes;
    QCheckBox* m_activateAs;
    StringAlignGrid* m_trapTable;
    QList<StringAlignGrid*> m_listGrids;
    QLineEdit* m_writeCommunity;
    QList<std::pair<QLabel*, QString>> m_counterTexts;
    StringAlignGrid* m_sharedKeys;

    QList<QWidget*> m_editable;
    QList<QWidget*> m_accessPointOnly;
    QWidget* m_preferred;
    QList<QWidget*> m_hoppingCombos;
};
