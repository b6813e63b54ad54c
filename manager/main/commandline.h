#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's arguments: only the first two are looked at, in order. "Zolk" (exact, case
// sensitive) asks for the technician view; any other argument is the community to use, so a
// later community replaces an earlier one.
class CommandLine {
public:
    static constexpr int kArgumentsRead = 2;
    static constexpr char kTechnicianWord[] = "Zolk";

    // `arguments` without the program's own name.
    explicit CommandLine(const QStringList& arguments);

    bool technician() const { return m_technician; }
    const std::optional<QString>& community() const { return m_community; }

private:
    bool m_technician = false;
    std::optional<QString> m_community;
};

// The text the program prints instead of starting: its help for -h, -? or --help, its version
// for -v or --version. Only the arguments CommandLine looks at count, and a list the parser
// refuses (a community such as "-public") starts the program as before. `arguments` without the
// program's own name.
std::optional<QString> informationRequested(const QStringList& arguments);
