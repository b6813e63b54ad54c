#pragma once

#include "manager/mib/mib.h"
#include "manager/session/applychanges.h"
#include "manager/session/unitsnapshot.h"

#include <QList>
#include <QString>

#include <optional>

// The one text form of a unit's parameters, for the window's pages and for a shell tool alike:
// a value read becomes the text its control shows (a combo's item by its text, an address
// dotted, a MAC in the unit's "02-00-0A-01-02-FF" form, a status by its fixed text), and a
// text typed for a parameter becomes what Apply collects from that control, so that Apply's
// checks and encodings (encodeChanges) turn it into the binding.
namespace parametertext {

// What a check box shows, as text.
inline constexpr char kChecked[] = "checked";
inline constexpr char kUnchecked[] = "unchecked";
// What the ESS ID edit shows to whoever reads with the read community.
inline constexpr char kHiddenEssid[] = "*******";

// The text `value` shows in the control its batch names, without what the rest of the read
// decides (see shownText). `items` overrides the combo's items (ComboChannel).
QString valueText(const UnitSnapshot::Value& value, const QStringList& items = {});

// The text `value` shows once the whole read is in: also the ESS ID hidden from the read
// community, the system name trimmed, the non-active version cut, the hopping sequences
// counted by the regulatory domain.
QString shownText(const UnitSnapshot& snapshot, const UnitSnapshot::Value& value);
// ComboChannel's items for the regulatory domain the snapshot holds.
QStringList hoppingSequenceItems(const UnitSnapshot& snapshot);

// A parameter by its name: the MIB object's name, and for a table row "name.row".
QString parameterName(const mib::BatchItem& item);

struct Shown {
    QString name;
    QString text;
    // The control that shows it (the object's own when two show it).
    std::string_view control;
};
// Every parameter the read brought that the window shows, once each, in read order; where two
// controls show one value (a status text and a combo), the object's own control's text.
QList<Shown> shownParameters(const UnitSnapshot& snapshot);

// ---- Typed values ---------------------------------------------------------------------------

// The apply row of a parameter name (an object Apply writes); null when there is none. Trap
// table rows ("trapIPaddress.2", "trapCommunity.2") and WEP keys ("dot11WEPDefaultKeyValue.3")
// name their table.
const mib::ApplyRow* applyRowOf(const QString& name);

struct Typed {
    QString name;
    QString text;
};

// Turns typed parameters into the controls Apply collects, as if typed into the window: items
// by their text (letter case ignored), check boxes as kChecked / kUnchecked, trap table rows
// and WEP keys into their grid. nullopt and `why` when a name is not a parameter Apply writes
// or a text names no item of its combo.
std::optional<QList<ChangedControl>> changedControls(const QList<Typed>& typed, QString* why);

// Apply's checks of the typed input before anything is collected: a read community equal to
// the write community or to the community in use, a preferred AP that is not 12 characters
// without "-" and blanks. `readCommunity`: what the read community edit holds (nullopt when
// not known). The message to show; empty when the input passes.
QString refusedInput(const QList<ChangedControl>& changed,
                     const std::optional<QString>& readCommunity, const QString& writeCommunity,
                     const QString& communityInUse);
QString sameCommunityText();
QString preferredApText();

} // namespace parametertext
