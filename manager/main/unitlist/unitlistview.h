#pragma once

#include <QObject>

#include <functional>

class QListView;
class WindowState;

// The handlers of the unit list view lbHosts. Up and Down move the current line only (the
// selection stays as it is) and are consumed; space in unit configuration mode, a click and a
// double click run the list's selection action, which reads no unit (the grid's does).
class UnitListViewHandlers : public QObject {
    Q_OBJECT

public:
    // Both references must outlive this object.
    UnitListViewHandlers(QListView& lbHosts, const WindowState& window,
                         QObject* parent = nullptr);

    // Empty unless set.
    void setSelectionAction(std::function<void()> action) { m_selectionAction = std::move(action); }

    // True when the key was consumed.
    bool lbHostsKeyDown(int key);
    void lbHostsKeyPress(int key);
    void lbHostsDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListView& m_hosts;
    const WindowState& m_window;
    std::function<void()> m_selectionAction;
};
