/*
 * Locates the program's own places and network identity: its directory, compiled-in version,
 * fixed-name configuration and data folders, settings, and the workstation's IPv4 address.
 * LocalHostAddress gathers the live data, the routing table and the interface list, then hands it
 * to defaultRouteInterface and chooseLocalAddress, which work only on their arguments.
 */
#include "manager/platform/system.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace vtx {

QString ProgramDirectory() {
    // Without an application object the /proc/self/exe link is used. section(.., 0, -2) drops the
    // file name, so /opt/vtx/bin/mgr gives /opt/vtx/bin, and /mgr gives an empty string that the
    // next step turns into "/".
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QFileInfo(QStringLiteral("/proc/self/exe"))
                                                     .canonicalFilePath()
                                                     .section(QLatin1Char('/'), 0, -2);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString productVersion() {
    return QStringLiteral(VTX_PROJECT_VERSION);
}

QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/VtxMgr");
}

QString dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/VtxMgr");
}

std::unique_ptr<QSettings> programSettings() {
    // Named here, not after the application name, which the window changes to its title.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("VtxMgr"), QStringLiteral("VtxMgr"));
}

QString chooseLocalAddress(const QList<QHostAddress>& hostNameAddresses,
                           const QList<QHostAddress>& interfaceAddresses) {
    for (const QList<QHostAddress>* list : {&hostNameAddresses, &interfaceAddresses}) {
        for (const QHostAddress& address : *list) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return address.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

QString defaultRouteInterface(const QByteArray& procNetRoute) {
    constexpr unsigned kRouteUp = 0x1;
    const QList<QByteArray> lines = procNetRoute.split('\n');
    // Starts at 1 to skip the header. simplified() makes the tab-separated columns single-spaced,
    // and the empty piece after the final newline has too few fields to match.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        bool ok = false;
        // Destination and mask 00000000 mark the default route. Flags 0003 & 1 is set, so that
        // route is up; unparsable flags give 0 and fail.
        if (fields.size() >= 8 && fields[1] == "00000000" && fields[7] == "00000000" &&
            (fields[3].toUInt(&ok, 16) & kRouteUp) && ok)
            return QString::fromLatin1(fields[0]);
    }
    return {};
}

QString LocalHostAddress() {
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    QList<QHostAddress> interfaceAddresses;
    QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    QFile routes(QStringLiteral("/proc/net/route"));
    const QString routeInterface =
        routes.open(QIODevice::ReadOnly) ? defaultRouteInterface(routes.readAll()) : QString();
    // The default route's interface first: its address is the one the units' network sees.
    std::stable_partition(interfaces.begin(), interfaces.end(),
                          [&](const QNetworkInterface& i) { return i.name() == routeInterface; });
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries())
            interfaceAddresses << entry.ip();
    }
    // A failed lookup contributes no addresses, leaving the choice to the interface list.
    return chooseLocalAddress(info.error() == QHostInfo::NoError ? info.addresses()
                                                                 : QList<QHostAddress>{},
                              interfaceAddresses);
}

} // namespace vtx
