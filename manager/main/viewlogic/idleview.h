#pragma once

namespace Ui {
class CountersPage;
}

// The main window while it shows no unit: its caption and the signal display of the
// "Counters" page. Entering multiple configuration and every identification query with reset
// put the window in this state; a read starts from the caption.
namespace idleview {

inline constexpr char kCaption[] = "TamlinCONFIG Veyra ";

// The RSSI text back to a transparent "RSSI" in white, the signal gauge at 0.
void resetRssiDisplay(const Ui::CountersPage& counters);

} // namespace idleview
