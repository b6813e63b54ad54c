#pragma once

#include "manager/remote/discoverysettings.h"

#include <QString>

// Where RNAD.CFG is read and saved. The program's own folder is often not writable (a package
// installs it under /usr), so the user's configuration folder stands in for it:
// - read: the file beside the program when it is there and can be saved in place; else the
//   file in the configuration folder when that is there; else the one beside the program (a
//   read-only copy nobody has saved over yet); else nothing (the defaults).
// - save: over the file beside the program when it can be saved in place, else into the
//   configuration folder (made when missing), atomically.
// So what was saved is what the next start reads.
class DiscoverySettingsFile {
public:
    DiscoverySettingsFile(QString programDirectory, QString configDirectory);

    // The user's configuration folder of this program (QStandardPaths::AppConfigLocation, which
    // follows the application name: set it first).
    static QString userConfigDirectory();

    QString readPath() const;
    QString savePath() const;

    // A missing, unreadable or malformed file gives the defaults of what it lacks.
    DiscoverySettings load() const;
    // Writes the settings to savePath(); empty on success, else what went wrong, for a message.
    QString save(const DiscoverySettings& settings) const;

private:
    QString besideProgram() const;
    QString inConfigDirectory() const;
    bool besideProgramSavable() const;

    QString m_programDirectory;
    QString m_configDirectory;
};
