#include "manager/tools/core/handoffblock.h"

namespace handoff {

QByteArray blockText(const QStringList& unitLines, const QString& community) {
    QByteArray text;
    for (const QString& line : unitLines)
        text += line.toLatin1() + "\r\n";
    text += community.toLatin1() + "\r\n";
    return text;
}

BlockContent readBlockText(const QByteArray& text) {
    QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
    // The text ends with CR LF: the part after the last one is no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    BlockContent content;
    if (!lines.isEmpty())
        content.community = lines.takeLast();
    content.unitLines = lines;
    return content;
}

} // namespace handoff
