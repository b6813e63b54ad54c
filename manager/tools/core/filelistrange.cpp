/*
 * Checks a From/To address range for the unit list file, expands it into one "address type" line
 * per host number, and appends those lines to the list file. The check runs in a fixed order:
 * first the same first three octets, then both being dotted addresses, then a chosen type.
 * appendLines rebuilds the whole file in memory and writes it through QSaveFile. It returns an
 * error text, which is empty on success.
 */
#include "manager/tools/core/filelistrange.h"

#include "manager/snmp/dottedaddress.h"

#include <QFile>
#include <QSaveFile>

namespace filelist {
namespace {

QString joined(const Octets& octets) {
    return QStringList(octets.begin(), octets.end()).join(QLatin1Char('.'));
}

} // namespace

Refusal check(const Octets& from, const Octets& to, const QString& type) {
    // The first three octets are compared as text, before either address is validated, so a
    // difference there yields DifferentNetworks even when an address is also invalid.
    for (int i = 0; i < 3; ++i) {
        if (from[i] != to[i])
            return Refusal::DifferentNetworks;
    }
    if (!isDottedAddress(joined(from)) || !isDottedAddress(joined(to)))
        return Refusal::NotAnAddress;
    if (type.isEmpty())
        return Refusal::NoType;
    return Refusal::None;
}

// None and DifferentNetworks both give an empty text here.
QString refusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::NotAnAddress:
        return QStringLiteral("\"From\" and \"To\" must be IPv4 addresses: four numbers from 0 "
                              "to 255.\nNothing was written.");
    case Refusal::NoType:
        return QStringLiteral("Choose the type of the units (AP, SA or WB) for the list.\n"
                              "Nothing was written.");
    case Refusal::None:
    case Refusal::DifferentNetworks:
        break;
    }
    return {};
}

QStringList rangeLines(const Octets& from, const Octets& to, const QString& type) {
    const QString network = QStringList{from[0], from[1], from[2]}.join(QLatin1Char('.'));
    QStringList lines;
    for (int n = from[3].toInt(); n <= to[3].toInt(); ++n)
        lines << network + QLatin1Char('.') + QString::number(n) + QLatin1Char(' ') + type;
    return lines;
}

QString appendLines(const QString& path, const QStringList& lines) {
    QByteArray content;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return old.errorString();
        content = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return old.errorString();
        old.close();
        // A last line without a line break gets CRLF first, so the first new line does not join
        // it.
        if (!content.isEmpty() && !content.endsWith('\n'))
            content += "\r\n";
    }
    for (const QString& line : lines)
        content += line.toLatin1() + "\r\n";

    // Unbuffered, so that a short write is seen here: Qt 6.4's buffered QSaveFile commits a cut
    // file as if it were whole when the disk takes only part of it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // write may take less than asked, so the loop goes on from where it stopped and stops on 0 or
    // -1.
    for (qsizetype done = 0; done < content.size();) {
        const qint64 written = file.write(content.constData() + done, content.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    // The file is replaced only by commit; any earlier return leaves the old file as it was,
    // because an uncommitted QSaveFile is discarded.
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace filelist
