/*
 * Reads and writes site files as lists of text lines. splitLines turns file bytes into lines and
 * join turns them back. unitOf picks the address and type label out of a line that names a unit,
 * and lineOf builds such a line. lineKey and sameLine compare lines loosely. save writes the whole
 * list through join into a temporary file and puts it in place of the old one only after the write
 * and flush succeeded.
 */
#include "manager/session/sitefile.h"

#include "manager/snmp/dottedaddress.h"

#include <QSaveFile>

namespace sitefile {

// Each byte becomes one character, so "a\r\nb\n" gives "a" and "b"; a final line end with nothing
// after it adds no empty line, and empty content gives no lines.
QStringList splitLines(const QByteArray& content) {
    QStringList lines;
    const QString text = QString::fromLatin1(content);
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        lines << text.mid(start, i - start);
        // CR LF is one line end.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        // Steps past the line end; a lone CR followed by another CR ends two lines, the second of
        // them empty.
        start = ++i;
    }
    // Text after the last line end is a line too, even without an end of its own.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QByteArray join(const QStringList& lines) {
    QByteArray content;
    for (const QString& line : lines)
        content += line.toLatin1() + "\r\n";
    return content;
}

std::optional<SiteUnit> unitOf(const QString& line) {
    const QString text = line.trimmed();
    // The label test looks at the whole trimmed line and is case sensitive: a lower-case "a" does
    // not count, while an "A" anywhere, even after the label, is enough.
    const bool namesType = text.contains(QLatin1Char('A')) || text.contains(u"WB") ||
                           text.contains(u"(ST-1)") || text.contains(u"(ST-4)");
    if (!namesType)
        return std::nullopt;
    const qsizetype first = text.indexOf(QLatin1Char(' '));
    const QString address = first < 0 ? text : text.left(first);
    // The unit list sends requests to this text: anything but an address stays a plain line.
    if (!isDottedAddress(address))
        return std::nullopt;
    QString type;
    if (first >= 0) {
        const qsizetype second = text.indexOf(QLatin1Char(' '), first + 1);
        type = second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
    }
    return SiteUnit{address, type};
}

QString lineOf(const QString& address, const QString& typeLabel) {
    return address + QLatin1Char(' ') + typeLabel;
}

QString lineKey(const QString& line) {
    return line.trimmed().toCaseFolded();
}

bool sameLine(const QString& a, const QString& b) {
    return lineKey(a) == lineKey(b);
}

bool save(const QString& path, const QStringList& lines, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray content = join(lines);
    // QSaveFile writes through a buffer: a full disk may show only when it is flushed, and its
    // commit() does not always tell.
    if (file.write(content) != content.size() || !file.flush()) {
        // The reason is read before cancelWriting discards the temporary file.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    // commit() puts the temporary file in place of `path`; until it succeeds the old file is
    // untouched.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace sitefile
