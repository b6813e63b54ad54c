/*
 * Turns the words after a command's name into Options, and unit words into a list of addresses.
 * parseOptions reads the arguments once. It splits `--name=value`, or takes the next word as the
 * value for the four options that need one, and stops at the first unknown option or bad value
 * with the reason in `why`. unitAddresses expands addresses, last-part ranges and site files in
 * the order they are named and drops repeats. someUnits adds the rule that the list may not be
 * empty. The range pattern is built once and shared by looksLikeUnits and unitAddresses.
 */
#include "vtxctl/options.h"

#include "manager/session/sitefile.h"
#include "manager/snmp/dottedaddress.h"
#include "vtxctl/command.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "a.b.c.d-e": the last part runs from d to e.
const QRegularExpression& rangePattern() {
    // Built on the first call and kept. Capture 1 is the first three parts with their dots;
    // captures 2 and 3 are the two ends of the range. The pattern checks only digit counts, so an
    // end such as 300 matches here and is refused in unitAddresses.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,3}\.\d{1,3}\.\d{1,3}\.)(\d{1,3})-(\d{1,3})$)"));
    return pattern;
}

// These options take their value after '=' or from the next word; every other known option is a
// plain flag.
bool takesValue(const QString& option) {
    return option == u"--community" || option == u"--parallel" || option == u"--wait" ||
           option == u"--dir";
}

} // namespace

std::optional<Options> parseOptions(const Command& command, const QStringList& arguments,
                                    QString* why) {
    Options options;
    // --json and --help are accepted on top of the command's own options, for whichever command
    // main passes in.
    const QStringList known =
        command.options + QStringList{QStringLiteral("--json"), QStringLiteral("--help")};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString word = arguments[i];
        // After `--`, every remaining argument is a word, even one that starts with `--`.
        if (word == u"--") {
            options.words += arguments.mid(i + 1);
            break;
        }
        if (!word.startsWith(u"--")) {
            options.words << word;
            continue;
        }
        QString value;
        bool hasValue = false;
        // Only the first '=' splits, so `--community=a=b` gives the value `a=b`.
        if (const qsizetype eq = word.indexOf(u'='); eq > 0) {
            value = word.mid(eq + 1);
            word = word.left(eq);
            hasValue = true;
        }
        // The name is checked without its value, so `--json=1` passes this check and is refused
        // below as taking no value.
        if (!known.contains(word)) {
            *why = QStringLiteral("%1 takes no option %2").arg(QLatin1String(command.name), word);
            return std::nullopt;
        }
        if (takesValue(word) && !hasValue) {
            // A value-taking option given as the last argument has nothing to take.
            if (i + 1 >= arguments.size()) {
                *why = QStringLiteral("%1 needs a value").arg(word);
                return std::nullopt;
            }
            // The next word is consumed even if it starts with `--`, so `--community --json` sets
            // the community to `--json`.
            value = arguments[++i];
            hasValue = true;
        } else if (!takesValue(word) && hasValue) {
            *why = QStringLiteral("%1 takes no value").arg(word);
            return std::nullopt;
        }
        bool ok = true;
        if (word == u"--community") {
            options.community = value;
        } else if (word == u"--parallel") {
            // toInt fails on non-digits or overflow. 0, or anything above kMaxParallel (1024), is
            // refused too, so `--parallel 2000` is a bad value.
            options.parallel = value.toInt(&ok);
            ok = ok && options.parallel >= 1 && options.parallel <= Options::kMaxParallel;
        } else if (word == u"--wait") {
            options.waitSeconds = value.toDouble(&ok);
            // The wait must be above 0 and at most 600 seconds: 0.5 passes, 0 and 601 do not.
            ok = ok && options.waitSeconds > 0 && options.waitSeconds <= 600;
        } else if (word == u"--json") {
            options.json = true;
        } else if (word == u"--no-reset") {
            options.noReset = true;
        } else if (word == u"--dry-run") {
            options.dryRun = true;
        } else if (word == u"--dir") {
            options.dir = value;
            // An empty `--dir=` is refused; without the option the directory stays ".".
            ok = !value.isEmpty();
        } else if (word == u"--help") {
            options.help = true;
        }
        // Flags and --community leave ok true, so only --parallel, --wait and --dir can fail here.
        if (!ok) {
            *why = QStringLiteral("%1: bad value \"%2\"").arg(word, value);
            return std::nullopt;
        }
    }
    return options;
}

bool looksLikeUnits(const QString& word) {
    // A range counts on its pattern alone; its numbers are checked only in unitAddresses.
    return isDottedAddress(word) || rangePattern().match(word).hasMatch();
}

std::optional<QStringList> unitAddresses(const QStringList& words, QString* why) {
    QStringList units;
    for (const QString& word : words) {
        // A valid dotted address is taken as it stands.
        if (isDottedAddress(word)) {
            units << word;
            continue;
        }
        if (const QRegularExpressionMatch range = rangePattern().match(word); range.hasMatch()) {
            const int first = range.captured(2).toInt();
            const int last = range.captured(3).toInt();
            if (!isDottedAddress(range.captured(1) + range.captured(2)) || last > 255 ||
                last < first) {
                *why = QStringLiteral("\"%1\" is not a range of addresses").arg(word);
                return std::nullopt;
            }
            for (int part = first; part <= last; ++part)
                units << range.captured(1) + QString::number(part);
            continue;
        }
        QFile file(word);
        // Any other word must be an existing regular file, which is read as a site file.
        if (!QFileInfo(word).isFile()) {
            *why = QStringLiteral("\"%1\" is not an address, a range or a site file").arg(word);
            return std::nullopt;
        }
        // A file larger than the site file limit is refused before it is opened.
        if (file.size() > sitefile::kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("%1: cannot read the site file").arg(word);
            return std::nullopt;
        }
        // Lines that unitOf rejects are skipped without a reason, so a site file with no unit
        // lines adds nothing and is not an error here.
        for (const QString& line : sitefile::splitLines(file.readAll())) {
            if (const std::optional<sitefile::SiteUnit> unit = sitefile::unitOf(line))
                units << unit->address;
        }
    }
    units.removeDuplicates();
    return units;
}

std::optional<QStringList> someUnits(const QStringList& words, const QString& command,
                                     QString* why) {
    std::optional<QStringList> units = unitAddresses(words, why);
    // A failed parse passes through with its own reason. Only a successful but empty list gets
    // "needs a unit", for example from a site file without unit lines.
    if (units && units->isEmpty()) {
        *why = command + QStringLiteral(" needs a unit");
        return std::nullopt;
    }
    return units;
}
