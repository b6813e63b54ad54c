#pragma once

#include <QString>

class QWidget;

// Text that a unit sent, shown in a label or a read-only edit: one line (control characters
// made visible), never wider than the control. A label's text that does not fit is elided to the
// control's width (again after every resize) and the whole text goes to the tooltip, so that a
// unit's long name cannot push the page wider. The label ignores its text's width for layout.
namespace unittext {

void show(QWidget* control, const QString& text);
// The whole text last shown through show() (the control's own text when none was).
QString whole(const QWidget* control);

} // namespace unittext
