/*
 * Hides the main window to the tray and brings it back when the tray icon is clicked. b_hideClick
 * acts only in unit configuration mode: it stores the grid's current row in the shared MainState
 * and then hands the window to the tray. restore runs restoreTask inside the sequence scope, which
 * shows the window, selects the stored row and runs the selection action again. It then keeps the
 * hide button disabled for a settling delay.
 */
#include "manager/main/hidetotray.h"

#include "manager/views/widgets/unitgrid.h"

#include <QAbstractButton>

namespace {
// Milliseconds the hide button stays disabled after a restore.
constexpr int kRestoreSettleMs = 500;
}

QString HideToTray::trayHint() {
    return QStringLiteral("Korvane Veyra configuration software. Click to restore");
}

HideToTray::HideToTray(MainState& state, QWidget& window, UnitGrid& unitGrid,
                       QAbstractButton& hideButton, vtx::TrayIcon& tray, QObject* parent)
    : QObject(parent), m_state(state), m_window(window), m_unitGrid(unitGrid),
      m_hideButton(hideButton), m_tray(tray) {
    connect(&m_tray, &vtx::TrayIcon::clicked, this, &HideToTray::restore);
}

void HideToTray::b_hideClick() {
    if (!m_state.window.unitConfiguration())
        return;
    const int row = m_unitGrid.currentRow();
    // A negative row such as -1 (no current row) is stored as nullopt, so a restore selects
    // nothing.
    m_state.rememberedGridRow = row >= 0 ? std::optional<int>(row) : std::nullopt;
    m_tray.hideToTray(&m_window, trayHint());
}

void HideToTray::restore() {
    m_sequences.start(restoreTask());
}

QCoro::Task<> HideToTray::restoreTask() {
    m_hideButton.setEnabled(false);
    m_tray.restore(&m_window);
    // The grid is the unit view in front in unit configuration mode; the view stack shows it.
    m_unitGrid.setFocus();
    if (m_state.rememberedGridRow) {
        m_unitGrid.selectRow(*m_state.rememberedGridRow);
        m_unitGrid.viewport()->update();
        if (selectionAction)
            selectionAction();
    }
    // A false result means the scope's waits ended during the sleep, so the task stops without
    // touching the button.
    const bool going = co_await m_sequences.waits().sleep(kRestoreSettleMs);
    if (!going)
        co_return;
    m_hideButton.setEnabled(true);
}
