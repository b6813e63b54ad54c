#include "manager/main/hidetotray.h"

#include "manager/platform/timesource.h"
#include "manager/views/widgets/stringaligngrid.h"

namespace {
constexpr int kRestoreSettleMs = 500;
}

QString HideToTray::trayHint() {
    return QStringLiteral("Korvane Veyra configuration software. Click to restore");
}

HideToTray::HideToTray(MainState& state, const NamedControls& controls, vtx::TrayIcon& tray,
                       QObject* parent)
    : QObject(parent), m_state(state), m_controls(controls), m_tray(tray) {
    connect(&m_tray, &vtx::TrayIcon::clicked, this, &HideToTray::restore);
}

void HideToTray::b_hideClick() {
    if (m_state.windowMode != MainState::UnitConfiguration)
        return;
    auto* grid = m_controls.get<StringAlignGrid>("AliGrid");
    const int row = grid ? grid->currentRow() : -1;
    m_state.rememberedGridRow = row >= 0 ? std::optional<int>(row) : std::nullopt;
    m_tray.hideToTray(&m_controls.root(), trayHint());
}

void HideToTray::restore() {
    m_controls.setEnabled({"b_hide"}, false);
    m_tray.restore(&m_controls.root());
    auto* grid = m_controls.get<StringAlignGrid>("AliGrid");
    // The grid is the unit view in front in unit configuration mode; the view stack shows it.
    if (grid)
        grid->setFocus();
    if (m_state.rememberedGridRow && grid) {
        grid->selectRow(*m_state.rememberedGridRow);
        grid->viewport()->update();
        if (selectionAction)
            selectionAction();
    }
    vtx::PumpedWait(kRestoreSettleMs);
    m_controls.setEnabled({"b_hide"}, true);
}
