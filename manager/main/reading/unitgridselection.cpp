/*
 * Turns clicks and keys on the unit grid into unit reads. An event filter on the grid catches Up,
 * Down and space before the grid handles them. The arrow keys start the click suppression, so a
 * click signal from the moved cursor reads nothing. Space lifts the suppression and then runs the
 * same click path.
 */
#include "manager/main/reading/unitgridselection.h"

#include "manager/main/mainstate.h"
#include "manager/main/reading/unitreader.h"
#include "manager/session/unitlistmodel.h"
#include "manager/views/clicksuppression.h"
#include "manager/views/widgets/unitgrid.h"

#include <QKeyEvent>

UnitGridSelection::UnitGridSelection(MainState& state, UnitGrid& grid,
                                     ClickSuppression& colClick, UnitReader& reader,
                                     QObject* parent)
    : QObject(parent), m_state(state), m_colClick(colClick), m_reader(reader), m_grid(&grid) {
    connect(m_grid, &UnitGrid::clicked, this, [this] { AliGridClick(); });
    m_grid->installEventFilter(this);
}

void UnitGridSelection::AliGridClick() {
    // While start-up is still in progress a click reads nothing, the same as while the suppression
    // is on.
    if (m_colClick.isSuppressing() || m_state.window.startupInProgress())
        return;
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    const QString address = m_grid->cellText(row, UnitListModel::AddressColumn).trimmed();
    const QString type = m_grid->cellText(row, UnitListModel::TypeColumn).trimmed();
    // A row whose address cell is blank reads nothing; the type cell is passed on even when blank.
    if (!address.isEmpty())
        m_reader.selectUnit(address, type);
}

bool UnitGridSelection::AliGridKeyDown(int key) {
    if ((key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    m_colClick.start();
    const QAbstractItemModel* rows = m_grid->model();
    // With no model or no rows, last is -1 and the cursor stays, but the key is still taken and
    // the suppression has already been started.
    const int last = rows ? rows->rowCount() - 1 : -1;
    const int row = m_grid->currentRow() + (key == Qt::Key_Up ? -1 : 1);
    if (last >= 0)
        m_grid->setCurrentIndex(
            rows->index(qBound(0, row, last), qMax(0, m_grid->currentIndex().column())));
    return true;
}

void UnitGridSelection::AliGridKeyPress(QChar key) {
    if (key != QLatin1Char(' ') || !m_state.window.unitConfiguration())
        return;
    m_colClick.lift();
    AliGridClick();
}

bool UnitGridSelection::eventFilter(QObject* watched, QEvent* event) {
    // Space is taken even outside unit configuration mode, where it does nothing; every other key
    // goes on to the grid.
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
