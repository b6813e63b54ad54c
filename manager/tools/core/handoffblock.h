#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The content of the shared block through which units go to the firmware-upgrade program.
namespace handoff {

inline constexpr char kBlockName[] = "XXX";
inline constexpr int kBlockSize = 32767;

// The block's text after a hand-off: every unit line, then the community, each line ended by
// CR LF, as 8-bit text (a character outside Latin-1 becomes "?"). The NUL after it and the cut
// to the block's size are the block's business (TSharedMemory::write).
QByteArray blockText(const QStringList& unitLines, const QString& community);

// What the firmware program reads back from a block's text (up to its NUL): the unit lines
// and, last, the community. A text cut short by the block's size loses its last lines; what
// stands last is taken as the community all the same.
struct BlockContent {
    QStringList unitLines;
    QString community;
};
BlockContent readBlockText(const QByteArray& text);

} // namespace handoff
