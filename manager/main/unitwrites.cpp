#include "manager/main/unitwrites.h"

#include "manager/main/access/accessrights.h"
#include "manager/main/applying/unitapply.h"
#include "manager/main/applying/unitsets.h"
#include "manager/main/commands/unitcommands.h"
#include "manager/main/reading/unitgridselection.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/tools/tf_multiple.h"

#include <QPushButton>

UnitWrites::UnitWrites(TMainSnmpManagerForm& window, Ui::TMainSnmpManagerForm& form,
                       vtx::Dialogs& dialogs)
    : QObject(&window), m_window(window), m_view(window, form) {
    m_sets = std::make_unique<UnitSets>(window.components().SnmpPlusSet, window.requestBindings(),
                                        m_unit);
    ChangeTracker& tracker = window.changeTracker();
    QPushButton* applyButton = form.ButtonApply;

    Tf_multiple::Context multiple;
    multiple.community = [this] { return m_unit.community(); };
    multiple.resetProgressBar = [&form] { return form.Resetprogressbar1->isChecked(); };
    multiple.clearMainChanges = [&tracker, applyButton] {
        tracker.clearMarks();
        applyButton->setEnabled(false);
    };
    multiple.setMainApply = [applyButton](bool on) { applyButton->setEnabled(on); };
    m_multiple = std::make_unique<Tf_multiple>(window.requestBindings(), dialogs,
                                               std::move(multiple), &window);

    UnitWriteContext c{m_view, m_unit, m_gate, dialogs, *m_sets, *m_multiple,
                       {},     {},     {},     {},      {},      {}};
    c.windowMode = [&window] { return window.state().windowMode; };
    c.marked = [&tracker](std::string_view control) {
        return tracker.mark(QString::fromLatin1(control.data(), qsizetype(control.size()))) == 1;
    };
    c.clearChangeMarks = [&tracker] { tracker.clearMarks(); };
    c.stopCountersTimer = [&window] { window.TimerForCounters().stop(); };
    c.reevaluateCountersTimer = [this] { reevaluateCountersTimer(); };
    c.selectInFrontView = [&window] {
        if (window.state().unitGridInFront)
            window.unitGridSelection().AliGridClick();
    };
    m_apply = std::make_unique<UnitApply>(c);
    m_commands = std::make_unique<UnitCommands>(c);
    m_access = std::make_unique<AccessRights>(c);

    // The window frees the access-rights dialog when it closes: every write ends there too.
    window.closing().freeAccessRightsWindow = [this] {
        m_gate.endRunning();
        m_access->freeDialog();
    };
    // Every operation starts from the unit the window's state names.
    connect(&m_gate, &OperationGate::runningChanged, this, [this](OperationGate::Operation op) {
        if (op != OperationGate::Operation::None)
            refreshUnit();
    });
    wireButtons();
}

UnitWrites::~UnitWrites() {
    // A sequence still waiting returns now, while everything it uses is still there.
    m_gate.endRunning();
}

void UnitWrites::refreshUnit() {
    const MainState& s = m_window.state();
    m_unit.setAddress(s.currentUnitAddress);
    m_unit.setCommunity(s.communityInUse);
    m_unit.setKind(mib::UnitKind(s.unitKind));
    m_unit.setFirmwareText(s.firmwareText);
    m_unit.setAccessLevel(mib::AccessLevel(s.accessLevel));
}

void UnitWrites::reevaluateCountersTimer() {
    QTimer& timer = m_window.TimerForCounters();
    const QWidget* page = m_view.main.PageControl1->currentWidget();
    const bool loaded = m_window.windowTitle() != QLatin1String(idleview::kCaption);
    if (m_window.state().windowMode == MainState::UnitConfiguration && loaded &&
        (page == m_view.main.TabSheet4 || page == m_view.main.TabSheet6))
        timer.start();
    else
        timer.stop();
}

void UnitWrites::wireButtons() {
    const auto on = [this](QAbstractButton* button, auto action) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    on(m_view.main.ButtonApply, [this] { m_apply->ButtonApplyClick(); });
    on(m_view.stationControl.ButtonDefault, [this] { m_commands->ButtonDefaultClick(); });
    on(m_view.stationControl.ButtonPartialDef, [this] { m_commands->ButtonPartialDefClick(); });
    on(m_view.stationControl.ButtonReset, [this] { m_commands->ButtonResetClick(); });
    on(m_view.stationControl.ButtonRun, [this] { m_commands->ButtonRunClick(); });
    on(m_view.counters.ButtonResetCounters, [this] { m_commands->ButtonResetCountersClick(); });
    on(m_view.units.b_access, [this] { m_access->b_accessClick(); });
}
