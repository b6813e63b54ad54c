/*
 * Turns key presses and clicks on the unit list view into moves of the current line and into the
 * list's selection action. The constructor installs this object as the view's event filter and
 * wires both click and double click to the action. eventFilter sends each key press to
 * lbHostsKeyDown first, and only a key that it did not consume reaches lbHostsKeyPress, which can
 * run the same action as a click.
 */
#include "manager/main/unitlist/unitlistview.h"

#include "manager/session/windowstate.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>

UnitListViewHandlers::UnitListViewHandlers(QListView& lbHosts, const WindowState& window,
                                           QObject* parent)
    : QObject(parent), m_hosts(lbHosts), m_window(window) {
    m_hosts.installEventFilter(this);
    connect(&m_hosts, &QAbstractItemView::clicked, this, [this] { lbHostsDblClick(); });
    connect(&m_hosts, &QAbstractItemView::doubleClicked, this, [this] { lbHostsDblClick(); });
}

bool UnitListViewHandlers::lbHostsKeyDown(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const QAbstractItemModel* lines = m_hosts.model();
    const int count = lines ? lines->rowCount() : 0;
    // With no current line the row is -1. Down then moves to row 0 when the list has lines, and Up
    // stays put because current > 0 fails.
    const int current = m_hosts.currentIndex().row();
    int next = current;
    if (key == Qt::Key_Up && count > 0 && current > 0)
        next = current - 1;
    else if (key == Qt::Key_Down && current + 1 < count)
        next = current + 1;
    if (next != current)
        m_hosts.selectionModel()->setCurrentIndex(lines->index(next, 0),
                                                  QItemSelectionModel::NoUpdate);
    // Up and Down are consumed even when the current line does not move, so the view never handles
    // these keys itself.
    return true;
}

void UnitListViewHandlers::lbHostsKeyPress(int key) {
    if (key == Qt::Key_Space && m_window.unitConfiguration())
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
