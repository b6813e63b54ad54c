#include "manager/platform/system.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSettings>
#include <QStandardPaths>

namespace vtx {

QString ProgramDirectory() {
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

QString LocalHostAddress() {
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    QList<QHostAddress> interfaceAddresses;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries())
            interfaceAddresses << entry.ip();
    }
    return chooseLocalAddress(info.error() == QHostInfo::NoError ? info.addresses()
                                                                 : QList<QHostAddress>{},
                              interfaceAddresses);
}

} // namespace vtx
