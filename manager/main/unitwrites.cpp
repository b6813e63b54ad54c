/*
 * Builds the main window's unit-writing parts in dependency order. The SnmpPlusSet channel comes
 * first, then the UnitSets over it, then the multiple-configuration window, and finally one
 * UnitWriteContext shared by Apply, the unit commands and the access rights. The context gives
 * these parts the window's view, controls, session, gate and dialogs, plus callbacks into the
 * change tracker, the services and the monitoring. The parts live in unique_ptr members and are
 * destroyed with this object, which the window parents.
 */
#include "manager/main/unitwrites.h"

#include "manager/main/access/accessrights.h"
#include "manager/main/applying/unitapply.h"
#include "manager/main/commands/unitcommands.h"
#include "manager/main/core/mibcontrols.h"
#include "manager/main/mainwindowservices.h"
#include "manager/main/reading/unitreader.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/monitor/monitoring.h"
#include "manager/session/unitchannel.h"
#include "manager/session/unitsets.h"
#include "manager/tools/tf_multiple.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAction>
#include <QPushButton>

namespace {
constexpr int kAddressColumn = 0;
constexpr int kTypeColumn = 1;
} // namespace

UnitWrites::UnitWrites(TMainSnmpManagerForm& window, vtx::Dialogs& dialogs)
    : QObject(&window), m_window(window) {
    const MainView& view = window.view();
    const UnitSession& unit = window.state().unit;
    // The channel must exist before m_sets, which takes a reference to it. The header declares the
    // members in the same order, so destruction runs the other way and the sets go before their
    // channel.
    m_setChannel = std::make_unique<ComponentChannel>(window.components().SnmpPlusSet,
                                                      window.requestBindings());
    m_sets = std::make_unique<UnitSets>(*m_setChannel, unit);
    ChangeTracker& tracker = window.changeTracker();
    QPushButton* applyButton = view.main.ButtonApply;
    QAction* progressBar = view.main.Resetprogressbar1;

    Tf_multiple::Context multiple;
    multiple.community = [&unit] { return unit.community(); };
    // The lambdas copy the button and action pointers and take the session and window by
    // reference, so they are valid only while the window lives.
    multiple.resetProgressBar = [progressBar] { return progressBar->isChecked(); };
    multiple.clearMainChanges = [&window, applyButton] {
        window.services().clearChangeMarks();
        applyButton->setEnabled(false);
    };
    multiple.setMainApply = [applyButton](bool on) { applyButton->setEnabled(on); };
    m_multiple = std::make_unique<Tf_multiple>(window.requestBindings(), dialogs,
                                               std::move(multiple), &window);

    // Aggregate initialisation leaves the five trailing callback members empty. They are assigned
    // below, before any part is built from the context.
    UnitWriteContext c{view,          window.mibControls(), unit,        window.state().window,
                       window.gate(), dialogs,              *m_sets,     *m_multiple,
                       {},            {},                   {},          {},
                       {}};
    c.marked = [&tracker](std::string_view control) {
        // A control counts as marked when the tracker's name lookup returns 1. The name arrives as
        // a string_view, so its size is passed explicitly instead of relying on a terminator.
        return tracker.mark(QString::fromLatin1(control.data(), qsizetype(control.size()))) == 1;
    };
    c.clearChangeMarks = [&window] { window.services().clearChangeMarks(); };
    c.stopCountersTimer = [&window] { window.services().stopCountersTimer(); };
    c.reevaluateCountersTimer = [&window] { window.monitoring().counters.arm(); };
    // This callback lets Apply, the commands and the access rights call back into UnitWrites to
    // reread the unit in front.
    c.rereadInFront = [this](OperationGate::Run& run) { return rereadInFront(run); };
    m_apply = std::make_unique<UnitApply>(c);
    m_commands = std::make_unique<UnitCommands>(c);
    m_access = std::make_unique<AccessRights>(c);

    // When the window closes, the access-rights dialog is freed through the part that owns it.
    window.closing().freeAccessRightsWindow = [this] { m_access->freeDialog(); };
    wireButtons();
}

UnitWrites::~UnitWrites() = default;

OperationGate& UnitWrites::gate() {
    return m_window.gate();
}

QCoro::Task<bool> UnitWrites::rereadInFront(OperationGate::Run& run) {
    // The list view's selection action reads nothing.
    if (!m_window.state().window.unitGridInFront())
        co_return !run.ended();
    const UnitGrid& grid = *m_window.view().units.AliGrid;
    const int row = grid.currentRow();
    const QString address = grid.cellText(row, kAddressColumn).trimmed();
    // An empty address cell reads nothing. As in the list view case, the result only tells whether
    // the run has not ended.
    if (address.isEmpty())
        co_return !run.ended();
    // The reader receives the trimmed address and type of the grid's current row, and its result
    // becomes the result of this step.
    co_return co_await m_window.reader().read(run, address, grid.cellText(row, kTypeColumn).trimmed());
}

void UnitWrites::wireButtons() {
    const MainView& view = m_window.view();
    // Each connection uses this object as its context, so it ends when UnitWrites is destroyed.
    const auto on = [this](QAbstractButton* button, auto action) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    on(view.main.ButtonApply, [this] { m_apply->ButtonApplyClick(); });
    on(view.stationControl.ButtonDefault, [this] { m_commands->ButtonDefaultClick(); });
    on(view.stationControl.ButtonPartialDef, [this] { m_commands->ButtonPartialDefClick(); });
    on(view.stationControl.ButtonReset, [this] { m_commands->ButtonResetClick(); });
    on(view.stationControl.ButtonRun, [this] { m_commands->ButtonRunClick(); });
    on(view.counters.ButtonResetCounters, [this] { m_commands->ButtonResetCountersClick(); });
    on(view.units.b_access, [this] { m_access->b_accessClick(); });
}
