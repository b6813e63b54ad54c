#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

namespace vtx {

// The notification-area icon of the main window. hideToTray() shows the icon with its hint and
// hides the window; any click on the icon emits clicked(), and restore() removes the icon and
// shows the window again. Where the desktop has no notification area the window is minimised
// instead of hidden, so it can never become unreachable.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    enum class Availability { Detect, Available, Unavailable };
    enum class Hidden { ToTray, Minimised };

    explicit TrayIcon(QObject* parent = nullptr, Availability availability = Availability::Detect);

    bool trayAvailable() const;
    Hidden hideToTray(QWidget* window, const QString& hint);
    void restore(QWidget* window);

    bool isIconShown() const { return m_icon.isVisible(); }
    QString hint() const { return m_icon.toolTip(); }
    QSystemTrayIcon& icon() { return m_icon; }

signals:
    void clicked();

private:
    QSystemTrayIcon m_icon;
    Availability m_availability;
};

} // namespace vtx
