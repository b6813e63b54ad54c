/*
 * Builds every text vtxctl prints about itself: the general usage, each command's help, a roff
 * manual page and a bash completion script. Each builder joins the rows of commands() with three
 * fixed paragraphs: unit forms, common options and exit statuses. A new table row therefore shows
 * up in all four texts without a change here. Only the manual page passes its text through roff().
 */
#include "vtxctl/helptext.h"

#include "vtxctl/command.h"

#include <QStringList>

namespace helptext {

namespace {

const char kUnits[] =
    "UNIT is a dotted address (10.1.0.1), a range of the last part (10.1.0.1-40) or a site\n"
    "file (one unit per line, \"10.1.0.5 (AP)\", as VtxMgr writes them).";

const char kCommon[] = "--community C   the community the requests carry (default \"viewer\")\n"
                       "--parallel N    units served at the same time (default 32)\n"
                       "--json          the answer as JSON on standard output\n"
                       "--help          this text";

const char kExit[] =
    "Exit status: 0 every unit done; 1 some unit failed (each is named on standard error);\n"
    "2 bad usage or a bad file, with a one-line reason.";

// Backslashes are escaped first, so the backslashes added before hyphens are not doubled: "--json"
// becomes "\-\-json". A line that starts with '.' or '\'' would be read as a roff request, so "\&"
// is put in front of it.
QString roff(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            line.prepend(QStringLiteral("\\&"));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString usage() {
    QString text = QStringLiteral("usage: vtxctl COMMAND [ARGUMENTS] [OPTIONS]\n\n"
                                  "Configures Korvane Veyra units from the shell.\n\nCommands:\n");
    // Each name is padded to 10 columns on the left (a negative width aligns left), so the
    // summaries line up as long as names stay shorter than that.
    for (const Command& c : commands())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(c.name), -10)
                    .arg(QLatin1String(c.summary));
    text += QStringLiteral("\n`vtxctl COMMAND --help` tells more.\n\n%1\n\n%2\n")
                .arg(QLatin1String(kUnits), QLatin1String(kExit));
    return text;
}

QString commandHelp(const Command& c) {
    // A command whose statuses mean something else (diff) tells them in its own text.
    const QLatin1String help(c.help);
    // diff's help contains "Exit status:", so it gets no common exit paragraph. Every other
    // command gets kExit after the options.
    const bool ownExit = help.contains(QLatin1String("Exit status:"));
    return QStringLiteral("usage: vtxctl %1 %2\n\n%3\n\n%4\n\nOptions:\n%5\n%6")
        .arg(QLatin1String(c.name), QLatin1String(c.arguments), help, QLatin1String(kUnits),
             QLatin1String(kCommon),
             ownExit ? QString() : QStringLiteral("\n%1\n").arg(QLatin1String(kExit)));
}

QString manPage() {
    QString page =
        QStringLiteral(".TH VTXCTL 1 \"\" \"VtxMgr\" \"User Commands\"\n"
                       ".SH NAME\nvtxctl \\- configure Korvane Veyra units from the shell\n"
                       ".SH SYNOPSIS\n");
    for (const Command& c : commands())
        page += QStringLiteral(".B vtxctl %1\n%2\n.br\n")
                    .arg(QLatin1String(c.name), roff(QLatin1String(c.arguments)));
    page += QStringLiteral(".SH DESCRIPTION\n%1\n.SH COMMANDS\n").arg(roff(QLatin1String(kUnits)));
    for (const Command& c : commands())
        page += QStringLiteral(".TP\n.B %1\n%2\n")
                    .arg(QLatin1String(c.name), roff(QLatin1String(c.help)));
    page += QStringLiteral(".SH OPTIONS\n");
    // Each common-option line is split at its first double space. "--json          the answer..."
    // gives the tag "--json" and the trimmed text after it.
    for (const QString& line : QString::fromLatin1(kCommon).split(QLatin1Char('\n'))) {
        const qsizetype gap = line.indexOf(QStringLiteral("  "));
        page += QStringLiteral(".TP\n.B %1\n%2\n")
                    .arg(roff(line.left(gap)), roff(line.mid(gap).trimmed()));
    }
    // Options that belong to one command are not in kCommon, so they are written here by hand,
    // already escaped.
    page += QStringLiteral(
        ".TP\n.B \\-\\-wait S\nseconds discover waits for answers (default 1)\n"
        ".TP\n.B \\-\\-no\\-reset\nset and restore write without resetting the unit\n"
        ".TP\n.B \\-\\-dir D\nthe folder backup writes its files to (default the "
        "current folder)\n"
        ".TP\n.B \\-\\-dry\\-run\nrestore prints what it would send and sends "
        "nothing\n");
    page += QStringLiteral(".SH EXIT STATUS\n%1\n.SH SEE ALSO\n.BR VtxMgr (1)\n")
                .arg(roff(QLatin1String(kExit)));
    return page;
}

// The first word completes to the command names and --help. Later, each command's case sets opts
// to its own options plus --json and --help. Values after --community, --parallel and --wait get
// no completion, --dir gets folders, and other words complete to .ste and .vtxbak files and
// folders.
QString bashCompletion() {
    QStringList names;
    QString cases;
    for (const Command& c : commands()) {
        names << QLatin1String(c.name);
        cases += QStringLiteral("    %1) opts=\"%2 --json --help\" ;;\n")
                     .arg(QLatin1String(c.name), c.options.join(QLatin1Char(' ')));
    }
    return QStringLiteral(
               "# bash completion for vtxctl\n"
               "_vtxctl() {\n"
               "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
               "  if ((COMP_CWORD == 1)); then\n"
               "    COMPREPLY=($(compgen -W \"%1 --help\" -- \"$cur\")); return\n"
               "  fi\n"
               "  case \"$prev\" in\n"
               "    --community|--parallel|--wait) return ;;\n"
               "    --dir) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
               "  esac\n"
               "  local opts=\"\"\n"
               "  case \"${COMP_WORDS[1]}\" in\n%2"
               "  esac\n"
               "  if [[ \"$cur\" == -* ]]; then\n"
               "    COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
               "  else\n"
               "    COMPREPLY=($(compgen -f -X '!*.ste' -- \"$cur\") $(compgen -f -X '!*.vtxbak' "
               "-- "
               "\"$cur\") $(compgen -d -- \"$cur\"))\n"
               "  fi\n"
               "}\n"
               "complete -F _vtxctl vtxctl\n")
        .arg(names.join(QLatin1Char(' ')), cases);
}

} // namespace helptext
