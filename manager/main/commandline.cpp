#include "manager/main/commandline.h"

CommandLine::CommandLine(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(0, kArgumentsRead)) {
        if (argument == QLatin1String(kTechnicianWord))
            m_technician = true;
        else
            m_community = argument;
    }
}
