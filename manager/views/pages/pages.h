#pragma once

// The pages and the unit panel of the main window. Each one is built from its own .ui file in
// this folder; mainwindow.ui places them as promoted widgets, so that
// Ui::TMainSnmpManagerForm::setupUi builds the whole window and every control can be found by
// its object name from the main window.

#include "manager/views/viewpolish.h"
#include "ui_advancedpage.h"
#include "ui_bridgingpage.h"
#include "ui_counterspage.h"
#include "ui_ipparameterspage.h"
#include "ui_securitypage.h"
#include "ui_snmpparameterspage.h"
#include "ui_stationcontrolpage.h"
#include "ui_stationstatuspage.h"
#include "ui_trapmonitorpage.h"
#include "ui_unitspanel.h"
#include "ui_wlanparameterspage.h"

#include <QWidget>

// A widget that carries the generated form Form and the rules that a .ui file cannot express.
template <class Form> class UiPage : public QWidget {
public:
    explicit UiPage(QWidget* parent = nullptr) : QWidget(parent) {
        m_ui.setupUi(this);
        polishView(this);
    }

    const Form& ui() const { return m_ui; }

private:
    Form m_ui;
};

class StationStatusPage final : public UiPage<Ui::StationStatusPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class IpParametersPage final : public UiPage<Ui::IpParametersPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class SnmpParametersPage final : public UiPage<Ui::SnmpParametersPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class WlanParametersPage final : public UiPage<Ui::WlanParametersPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class StationControlPage final : public UiPage<Ui::StationControlPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class BridgingPage final : public UiPage<Ui::BridgingPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class SecurityPage final : public UiPage<Ui::SecurityPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class CountersPage final : public UiPage<Ui::CountersPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class AdvancedPage final : public UiPage<Ui::AdvancedPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class TrapMonitorPage final : public UiPage<Ui::TrapMonitorPage> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};

class UnitsPanel final : public UiPage<Ui::UnitsPanel> {
    Q_OBJECT

public:
    using UiPage::UiPage;
};
