#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Site files: plain text, one unit per line ("10.0.0.5 (AP)"), lines ended by CR LF when we
// write them. Lines that describe no unit are kept as they stand and written back.
namespace sitefile {

// A unit as a site line describes it.
struct SiteUnit {
    QString address;
    QString typeLabel;
};

// Larger files are no site files: they are refused instead of being read into memory.
inline constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// The lines of a file's content; a line ends with CR LF, LF or CR. Bytes are taken as
// Latin-1, so that every line, whatever it holds, is written back byte for byte.
QStringList splitLines(const QByteArray& content);
// The content of a site file: every line followed by CR LF.
QByteArray join(const QStringList& lines);

// The unit a line describes: after removing surrounding blanks, it names one of the type
// labels (an upper-case "A", "WB", "(ST-1)" or "(ST-4)") and begins with a dotted IPv4
// address; the type label is the text between the first and the second blank.
std::optional<SiteUnit> unitOf(const QString& line);
// The line we write for a unit: address, one blank, type label.
QString lineOf(const QString& address, const QString& typeLabel);
// Site lines are the same when they match ignoring letter case and surrounding blanks, that is
// when their keys are equal.
bool sameLine(const QString& a, const QString& b);
QString lineKey(const QString& line);

// Replaces the file at `path` with `lines`: written to a temporary file first and renamed
// over it, so that a failure leaves the old file as it was. False when it failed, with the
// reason in `why` when given.
bool save(const QString& path, const QStringList& lines, QString* why = nullptr);

} // namespace sitefile
