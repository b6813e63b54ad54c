#include "manager/main/unitlist/unitlistview.h"

#include "manager/main/mainstate.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>

UnitListViewHandlers::UnitListViewHandlers(QListWidget& lbHosts, const MainState& state,
                                           QObject* parent)
    : QObject(parent), m_hosts(lbHosts), m_state(state) {
    m_hosts.installEventFilter(this);
    connect(&m_hosts, &QListWidget::itemClicked, this, [this] { lbHostsDblClick(); });
    connect(&m_hosts, &QListWidget::itemDoubleClicked, this, [this] { lbHostsDblClick(); });
}

bool UnitListViewHandlers::lbHostsKeyDown(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const int current = m_hosts.currentRow();
    int next = current;
    if (key == Qt::Key_Up && m_hosts.count() > 0 && current > 0)
        next = current - 1;
    else if (key == Qt::Key_Down && current + 1 < m_hosts.count())
        next = current + 1;
    if (next != current)
        m_hosts.setCurrentRow(next, QItemSelectionModel::NoUpdate);
    return true;
}

void UnitListViewHandlers::lbHostsKeyPress(int key) {
    if (key == Qt::Key_Space && m_state.window.unitConfiguration())
        lbHostsDblClick();
}

void UnitListViewHandlers::lbHostsDblClick() {
    if (m_selectionAction)
        m_selectionAction();
}

bool UnitListViewHandlers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_hosts && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (lbHostsKeyDown(key))
            return true;
        lbHostsKeyPress(key);
    }
    return QObject::eventFilter(watched, event);
}
