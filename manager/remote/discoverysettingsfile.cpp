#include "manager/remote/discoverysettingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A settings file is a few hundred bytes; more is not ours (and /dev/zero never ends).
constexpr qint64 kMaxFileBytes = 1 << 20;

} // namespace

DiscoverySettingsFile::DiscoverySettingsFile(QString programDirectory, QString configDirectory)
    : m_programDirectory(std::move(programDirectory)),
      m_configDirectory(std::move(configDirectory)) {}

QString DiscoverySettingsFile::userConfigDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString DiscoverySettingsFile::besideProgram() const {
    return QDir(m_programDirectory).filePath(QLatin1String(DiscoverySettings::kFileName));
}

// Empty when no configuration folder is known (rather than a file in the working directory).
QString DiscoverySettingsFile::inConfigDirectory() const {
    if (m_configDirectory.isEmpty())
        return {};
    return QDir(m_configDirectory).filePath(QLatin1String(DiscoverySettings::kFileName));
}

// The save writes a new file beside the old one and renames it: the folder must be writable too.
bool DiscoverySettingsFile::besideProgramSavable() const {
    const QFileInfo file(besideProgram());
    return file.isFile() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

QString DiscoverySettingsFile::readPath() const {
    if (besideProgramSavable())
        return besideProgram();
    if (QFileInfo(inConfigDirectory()).isFile())
        return inConfigDirectory();
    if (QFileInfo(besideProgram()).isFile())
        return besideProgram();
    return inConfigDirectory();
}

QString DiscoverySettingsFile::savePath() const {
    return besideProgramSavable() ? besideProgram() : inConfigDirectory();
}

DiscoverySettings DiscoverySettingsFile::load() const {
    QFile file(readPath());
    if (!file.open(QIODevice::ReadOnly))
        return DiscoverySettings::defaults();
    return DiscoverySettings::fromIni(file.read(kMaxFileBytes));
}

QString DiscoverySettingsFile::save(const DiscoverySettings& settings) const {
    const QString path = savePath();
    if (path.isEmpty())
        return QStringLiteral("no configuration folder is known");
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A failed write makes the commit fail and leaves the old file as it was.
    file.write(settings.toIni());
    if (!file.commit())
        return file.errorString();
    return {};
}
