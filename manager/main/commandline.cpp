/*
 * Turns the program's arguments into a technician flag and an optional community, and separately
 * decides whether they ask for help or version text instead of a start. Both functions read only
 * the first kArgumentsRead arguments, so a flag given as the third argument is ignored by both
 * alike.
 */
#include "manager/main/commandline.h"

#include "manager/platform/system.h"

#include <QCommandLineParser>

CommandLine::CommandLine(const QStringList& arguments) {
    // mid(0, 2) keeps two entries of a longer list and all of a shorter or empty one, so no
    // arguments leave both defaults. Example: {"Zolk", "public"} sets technician and community
    // "public"; {"a", "b"} ends with community "b".
    for (const QString& argument : arguments.mid(0, kArgumentsRead)) {
        if (argument == QLatin1String(kTechnicianWord))
            m_technician = true;
        else
            m_community = argument;
    }
}

std::optional<QString> informationRequested(const QStringList& arguments) {
    static constexpr char kProgram[] = "VtxMgr";
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Configuration and monitoring manager for Korvane Veyra wireless LAN units.\n"
        "Only the first two arguments are read."));
    // Our own help option: the parser's would add --help-all, which lists options of a
    // QApplication that does not exist yet when this runs.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")},
        QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("community"),
                                 QStringLiteral("The community sent to the units (default "
                                                "\"viewer\")."),
                                 QStringLiteral("[community]"));
    parser.addPositionalArgument(QString::fromLatin1(CommandLine::kTechnicianWord),
                                 QStringLiteral("Opens the technician view."),
                                 QStringLiteral("[Zolk]"));

    // The parser takes the first entry as the program name, so one is put in front. Cutting the
    // list the same way as the constructor keeps the two readers agreeing on which arguments
    // count.
    QStringList read{QString::fromLatin1(kProgram)};
    read += arguments.mid(0, CommandLine::kArgumentsRead);
    // A refused list, such as one with an unknown option like "-public", gives no text. The
    // program then starts, and the constructor takes that argument as a community.
    if (!parser.parse(read))
        return std::nullopt;
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QLatin1String("<executable_name>"), QLatin1String(kProgram));
        return text;
    }
    if (parser.isSet(version))
        return QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram), vtx::productVersion());
    return std::nullopt;
}
