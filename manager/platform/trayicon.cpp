/*
 * Wraps one QSystemTrayIcon. hideToTray either shows the icon and hides the window or, when no
 * tray is available, minimises the window. restore hides the icon and brings the window forward.
 * The Availability chosen at construction can force the tray answer, so the behaviour can be
 * tested on any desktop.
 */
#include "manager/platform/trayicon.h"

#include <QApplication>
#include <QStyle>

namespace vtx {

TrayIcon::TrayIcon(QObject* parent, Availability availability)
    : QObject(parent), m_availability(availability) {
    // The style's standard computer icon provides an image without any resource file.
    m_icon.setIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Every reason other than Unknown becomes exactly one clicked(); this covers
                // single, double, middle and context clicks.
                if (reason != QSystemTrayIcon::Unknown)
                    emit clicked();
            });
}

bool TrayIcon::trayAvailable() const {
    switch (m_availability) {
    case Availability::Available:
        return true;
    case Availability::Unavailable:
        return false;
    case Availability::Detect:
        break;
    }
    // Detect asks Qt on every call, so the answer follows the desktop at the time of the call.
    return QSystemTrayIcon::isSystemTrayAvailable();
}

TrayIcon::Hidden TrayIcon::hideToTray(QWidget* window, const QString& hint) {
    // With a null window the result is still returned, but nothing is shown or hidden.
    if (!trayAvailable()) {
        if (window)
            window->showMinimized();
        return Hidden::Minimised;
    }
    m_icon.setToolTip(hint);
    m_icon.show();
    if (window)
        window->hide();
    return Hidden::ToTray;
}

void TrayIcon::restore(QWidget* window) {
    m_icon.hide();
    if (!window)
        return;
    // showNormal undoes both hide and a minimise; raise and activateWindow then bring the window
    // to the front.
    window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace vtx
