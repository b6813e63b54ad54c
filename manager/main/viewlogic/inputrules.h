#pragma once

#include <QString>

#include <optional>

class QKeyEvent;
class QLineEdit;
class StringAlignGrid;

// The small input rules of the parameter controls, apart from the widgets' signals.
namespace inputrules {

// Noise floor in dBm: a text that is not empty and does not begin with "-" is refused (the edit
// is emptied instead of being marked).
bool noiseTextRefused(const QString& text);

// Association aging period, applied when the edit is left: the text the edit holds afterwards
// (1 to 29 become "30", above 180 becomes "180", the rest stays), or nullopt when the rule does
// not apply (empty text, or not a whole number). So the unit receives 0 or 30 to 180.
std::optional<QString> associationAgeText(const QString& text);

// The WEP key grid check, run on every click: walks columns 1 to 5 and, in each, rows 0 to 3;
// cuts a cell to 2 characters, turns an empty cell into "00", and when a cell's two characters
// are not both hexadecimal digits or "*" turns it into "00" and stops. Returns true when the
// walk ended without such a bad cell (the grid then counts as changed).
bool checkKeyGrid(StringAlignGrid& grid);
// Text colour of the key grid (row names and key cells): black while the keys can be edited,
// grey otherwise.
void setKeyGridTextColor(StringAlignGrid& grid, bool editable);

// Keys the address edits take: digits, ".", Backspace and the clipboard keys; navigation keys
// (arrows, Home, End, Tab, Delete) pass too, as they never insert a character.
bool isAddressEditKey(const QKeyEvent& event);

// The write community is never read from a unit: the edit shows a mask on the button colour
// until the user clicks it, which empties it on the normal edit colour.
inline constexpr char kWriteCommunityMask[] = "********";
void maskWriteCommunity(QLineEdit& edit);
void unmaskWriteCommunity(QLineEdit& edit);

} // namespace inputrules
