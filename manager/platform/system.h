#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <memory>

class QSettings;

namespace vtx {

// The running program's directory with a trailing "/".
QString ProgramDirectory();

// The product version compiled in from the build (the about box shows it).
QString productVersion();

// The folders of the program's own files, named after the program whatever the application
// name (the window names the application after its title): $XDG_CONFIG_HOME/VtxMgr
// (~/.config/VtxMgr) and $XDG_DATA_HOME/VtxMgr (~/.local/share/VtxMgr).
QString configFolder();
QString dataFolder();

// The program's settings in the user's configuration folder:
// $XDG_CONFIG_HOME/VtxMgr/VtxMgr.conf (~/.config/VtxMgr/VtxMgr.conf), an INI file.
std::unique_ptr<QSettings> programSettings();

// The workstation's own IPv4 address as dotted text: the first IPv4 address of the host name.
// Debian maps the host name to 127.0.1.1, so a loopback answer is passed over: then the first
// IPv4 address of the interface that carries the default route, else of any interface that is
// up and not loopback; "127.0.0.1" when there is none. Resolves the host name (normally from
// /etc/hosts).
QString LocalHostAddress();

// The interface of the IPv4 default route in the kernel's routing table as /proc/net/route
// shows it (a header line, then "Iface Destination Gateway Flags ..." in hexadecimal); empty
// when there is none.
QString defaultRouteInterface(const QByteArray& procNetRoute);

// The rule of LocalHostAddress() on given lists: the host name's addresses in resolver order and
// the addresses of the interfaces that are up, in interface order.
QString chooseLocalAddress(const QList<QHostAddress>& hostNameAddresses,
                           const QList<QHostAddress>& interfaceAddresses);

} // namespace vtx
