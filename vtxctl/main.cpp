// vtxctl: Korvane Veyra units from the shell, over the same unit library as VtxMgr's window.
#include "vtxctl/command.h"
#include "vtxctl/helptext.h"
#include "vtxctl/options.h"
#include "vtxctl/output.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

void print(const QString& text, FILE* to = stdout) {
    std::fputs(text.toUtf8().constData(), to);
}

QCoro::Task<> runAndQuit(const Command& command, Options options) {
    const int status = co_await command.run(options);
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Standard error carries one line per failure; the library's debugging notes (a late
    // reply ignored) only with QT_LOGGING_RULES.
    QLoggingCategory::setFilterRules(QStringLiteral("vtx.*.debug=false"));
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        print(helptext::usage(), stderr);
        return kBadUsage;
    }
    const QString first = arguments.takeFirst();
    // The texts the build installs.
    if (first == u"--help" || first == u"help") {
        print(helptext::usage());
        return kAllDone;
    }
    if (first == u"--man-page") {
        print(helptext::manPage());
        return kAllDone;
    }
    if (first == u"--bash-completion") {
        print(helptext::bashCompletion());
        return kAllDone;
    }
    const Command* command = findCommand(first);
    if (!command) {
        output::error(
            QStringLiteral("unknown command \"%1\" (vtxctl --help lists them)").arg(first));
        return kBadUsage;
    }
    QString why;
    const std::optional<Options> options = parseOptions(*command, arguments, &why);
    if (!options) {
        output::error(why);
        return kBadUsage;
    }
    if (options->help) {
        print(helptext::commandHelp(*command));
        return kAllDone;
    }
    std::optional<QCoro::Task<>> running;
    QTimer::singleShot(0, &app, [&] { running.emplace(runAndQuit(*command, *options)); });
    return QCoreApplication::exec();
}
