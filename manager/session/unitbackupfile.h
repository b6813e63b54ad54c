#pragma once
// The backup file: JSON text, one parameter a line, lines ended by CR LF.
//
//   {
//       "format": "VtxMgr unit backup",
//       "version": 1,
//       "address": "10.0.0.5",
//       "mac": "02-00-0A-01-02-FF",
//       "kind": "(AP)",
//       "firmware": "Version: 5.1.3",
//       "time": "2026-12-13T15:40:00Z",
//       "parameters": [
//           {"name": "MIB_sysLocation", "type": "OCTET STRING", "text": "Roof"},
//           {"name": "vtxPreferredAPMacAddress", "type": "OCTET STRING", "hex": "0A1B2C3D4E5F"},
//           {"name": "ipAddr", "type": "IpAddress", "value": "10.0.0.5"},
//           {"name": "vtxMaxRate", "type": "INTEGER", "value": 3}
//       ],
//       "notReadable": ["writeCommunity", "dot11WEPDefaultKeyValue.1"]
//   }
//
// An OCTET STRING is kept as "text" when every octet is printable ASCII, else as "hex", so
// every value reads back to the same octets.

#include "manager/session/unitbackup.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace backup {

inline constexpr char kFileSuffix[] = "vtxbak";
// Larger files are refused unread: a backup of every parameter is a few kilobytes.
inline constexpr qsizetype kMaxFileSize = 1 << 20;

QByteArray toFileContent(const UnitBackup& backup);

struct Parsed {
    std::optional<UnitBackup> backup;
    QString error; // one line when backup is empty
};
// Reads a backup from the content of a file. Anything that is not exactly a backup this
// program can restore is refused with one line that says why: empty, binary, truncated,
// malformed (with line and column), a newer format version, a parameter unknown to the
// table, a value of the wrong type.
Parsed fromFileContent(const QByteArray& content);

// Reads the file at `path`; errors name the file.
Parsed loadBackup(const QString& path);

// Writes `backup` to `path` atomically. An existing file is replaced only when it is a backup
// of the same unit (the same MAC); another unit's backup or a file that is no backup stays
// as it is. An empty text on success, else one line naming the file and the reason.
QString saveBackup(const UnitBackup& backup, const QString& path);

// The file name a backup gets in a folder of backups: "<address>.vtxbak".
QString fileNameFor(const QString& address);

} // namespace backup
