#include "manager/main/reading/unitgridselection.h"

#include "manager/main/mainstate.h"
#include "manager/main/reading/unitreader.h"
#include "manager/views/clicksuppression.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QKeyEvent>

namespace {
constexpr int kAddressColumn = 0;
constexpr int kTypeColumn = 1;
} // namespace

UnitGridSelection::UnitGridSelection(MainState& state, StringAlignGrid& grid,
                                     ClickSuppression& colClick, UnitReader& reader,
                                     QObject* parent)
    : QObject(parent), m_state(state), m_colClick(colClick), m_reader(reader), m_grid(&grid) {
    connect(m_grid, &StringAlignGrid::cellClicked, this, [this] { AliGridClick(); });
    m_grid->installEventFilter(this);
}

void UnitGridSelection::AliGridClick() {
    if (m_colClick.isSuppressing() || m_state.window.startupInProgress())
        return;
    const int row = m_grid->currentRow();
    if (row < m_grid->fixedRows())
        return;
    const QString address = m_grid->cell(kAddressColumn, row).trimmed();
    const QString type = m_grid->cell(kTypeColumn, row).trimmed();
    if (!address.isEmpty())
        m_reader.selectUnit(address, type);
}

bool UnitGridSelection::AliGridKeyDown(int key) {
    if ((key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    m_colClick.start();
    const int first = m_grid->fixedRows();
    const int last = m_grid->rowCount() - 1;
    const int row = m_grid->currentRow() + (key == Qt::Key_Up ? -1 : 1);
    if (last >= first)
        m_grid->setCurrentCell(qBound(first, row, last), qMax(0, m_grid->currentColumn()));
    return true;
}

void UnitGridSelection::AliGridKeyPress(QChar key) {
    if (key != QLatin1Char(' ') || !m_state.window.unitConfiguration())
        return;
    m_colClick.lift();
    AliGridClick();
}

bool UnitGridSelection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (AliGridKeyDown(key->key()))
            return true;
        if (key->key() == Qt::Key_Space) {
            AliGridKeyPress(QLatin1Char(' '));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
