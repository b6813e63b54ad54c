#pragma once

#include <QString>
#include <QStringList>

#include <array>

// "Create File List": site lines for a range of addresses in one /24 network, appended to a
// site file.
namespace filelist {

// The four octet texts of an address as typed into the edits.
using Octets = std::array<QString, 4>;

enum class Refusal {
    None,
    // The first three octets of "From" and "To" differ as texts: nothing is written, silently.
    DifferentNetworks,
    // "From" or "To" is no dotted address (octets 0 to 255).
    NotAnAddress,
    // No unit type chosen.
    NoType,
};

// Why the range cannot be written, in that order; None when it can.
Refusal check(const Octets& from, const Octets& to, const QString& type);
// What the user is told for a refusal (empty for the silent one and None).
QString refusalText(Refusal refusal);

// One line per fourth octet from "From" up to "To": "From" octets 1 to 3 as typed, the number,
// a blank and the type ("10.0.0.5 SA"). None when "To" is smaller.
QStringList rangeLines(const Octets& from, const Octets& to, const QString& type);

// Appends `lines`, each ended by CR LF, to the file at `path`, creating it when it is missing.
// A last line of the old content without its line end gets one first. The file is replaced by
// a complete new copy, so a failed write leaves the old content whole. Empty when it worked,
// otherwise why not.
QString appendLines(const QString& path, const QStringList& lines);

} // namespace filelist
