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
