#include "manager/main/programwindows.h"

#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/remote/tf_nad.h"

#include <QCoreApplication>

ProgramWindows::ProgramWindows(QStringList arguments, Terminator terminate)
    : m_main(std::make_unique<TMainSnmpManagerForm>(m_dialogs, std::move(terminate),
                                                    std::move(arguments))) {
    m_dialogs.setParentWidget(m_main.get());
    // The title names the application; the display name would be appended to window captions.
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    m_nad = std::make_unique<Tf_NAD>(m_dialogs, programSettingsFile(), m_main.get());
    m_main->setDiscoveryWindow(m_nad.get());
    // Just after the first show the program broadcasts on the local segment when RNAD.CFG asks
    // for it (the default does): the file the settings window reads and saves.
    m_main->units().setStartupSettingsFile(m_nad->settingsFile());
}

ProgramWindows::~ProgramWindows() = default;
