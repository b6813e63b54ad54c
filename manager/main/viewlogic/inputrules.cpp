/*
 * Checks and small widget changes for the parameter controls; ChangeTracker calls most of them
 * from its signal and event handlers. None of the functions keeps state between calls, and the
 * widget-changing ones act only on the grid or edit they are given.
 */
#include "manager/main/viewlogic/inputrules.h"

#include "manager/views/widgets/stringaligngrid.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>

namespace inputrules {

bool noiseTextRefused(const QString& text) {
    return !text.isEmpty() && !text.startsWith(QLatin1Char('-'));
}

// With a whole number, "0" stays "0", "25" gives "30" and "200" gives "180". A text that is not a
// number, such as "x", gives nullopt and leaves the edit untouched.
std::optional<QString> associationAgeText(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (value >= 1 && value <= 29)
        return QStringLiteral("30");
    if (value > 180)
        return QStringLiteral("180");
    return text;
}

namespace {

// Hexadecimal digits in either case, plus "*".
bool isKeyCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F') || u == '*';
}

constexpr int kKeyRows = 4;
constexpr int kFirstByteColumn = 1;
constexpr int kLastByteColumn = 5;
const QString kEmptyByte = QStringLiteral("00");

} // namespace

bool checkKeyGrid(StringAlignGrid& grid) {
    // Columns form the outer loop, so the walk goes down column 1 first. A bad cell stops the
    // check, and the cells after it are not yet cut or filled.
    for (int col = kFirstByteColumn; col <= kLastByteColumn; ++col) {
        for (int row = 0; row < kKeyRows; ++row) {
            QString text = grid.cell(col, row);
            // "ABC" is cut to "AB" in the grid before it is checked.
            if (text.size() > 2) {
                text.truncate(2);
                grid.setCell(col, row, text);
            }
            if (text.isEmpty()) {
                text = kEmptyByte;
                grid.setCell(col, row, text);
            }
            // A one-character cell lacks its second character and fails here too.
            if (text.size() < 2 || !isKeyCharacter(text[0]) || !isKeyCharacter(text[1])) {
                // Only the first bad cell found is reset. For example, "G1" becomes "00" and the
                // check returns false.
                grid.setCell(col, row, kEmptyByte);
                return false;
            }
        }
    }
    return true;
}

void setKeyGridTextColor(StringAlignGrid& grid, bool editable) {
    const QColor color = editable ? QColor(Qt::black) : QColor(Qt::gray);
    // The row names too: the whole grid reads as locked.
    for (int col = 0; col <= kLastByteColumn; ++col) {
        for (int row = 0; row < kKeyRows; ++row)
            grid.setCellTextColor(col, row, color);
    }
}

bool isAddressEditKey(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Paste) ||
        event.matches(QKeySequence::Cut))
        return true;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // A modifier pressed alone inserts nothing.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        break;
    }
    // With Ctrl, Alt or Meta held, or with a text that is not exactly one character, the key is
    // refused. So shortcuts other than copy, paste and cut are swallowed by the address edits.
    const Qt::KeyboardModifiers commandKeys =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (commandKeys || event.text().size() != 1)
        return false;
    const char16_t c = event.text().at(0).unicode();
    return (c >= '0' && c <= '9') || c == '.';
}

void maskWriteCommunity(QLineEdit& edit) {
    edit.setText(QString::fromLatin1(kWriteCommunityMask));
    QPalette palette = edit.palette();
    // The base takes the button colour so the masked edit looks different from an editable one.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit.setPalette(palette);
}

void unmaskWriteCommunity(QLineEdit& edit) {
    edit.clear();
    // Back to the inherited palette: the normal edit colour.
    edit.setPalette(QPalette());
}

} // namespace inputrules
