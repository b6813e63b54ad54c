#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct Command;

// The command line of one command, parsed: its options and the words left (units, name=value).
struct Options {
    static constexpr int kDefaultParallel = 32;
    static constexpr int kMaxParallel = 1024;
    static constexpr double kDefaultWaitSeconds = 1.0;

    QString community = QStringLiteral("viewer");
    int parallel = kDefaultParallel;
    double waitSeconds = kDefaultWaitSeconds;
    bool json = false;
    bool noReset = false;
    bool dryRun = false;
    QString dir = QStringLiteral("."); // where backup writes its files
    bool help = false;
    QStringList words;
};

// Parses the arguments after the command's name; nullopt and `why` for an unknown option or a
// bad option value.
std::optional<Options> parseOptions(const Command& command, const QStringList& arguments,
                                    QString* why);

// Units named on the command line: dotted addresses, ranges of the last part
// ("10.1.0.1-40") and site files (their unit lines). nullopt and `why` for a word that is
// none of them, a range that runs backwards or past 255, or a site file that cannot be read.
std::optional<QStringList> unitAddresses(const QStringList& words, QString* why);
// As unitAddresses, for a command that needs at least one unit: none named is a `why` too.
std::optional<QStringList> someUnits(const QStringList& words, const QString& command,
                                     QString* why);
// Whether the word names units (an address, a range), as opposed to a site file or other text.
bool looksLikeUnits(const QString& word);
