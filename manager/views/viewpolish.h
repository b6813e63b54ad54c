#pragma once

class QWidget;

// Applies to every control below root what a .ui file cannot express, driven by dynamic
// properties that the .ui files set:
// - a line edit with "numberMin" and "numberMax" accepts whole numbers in that range only
//   (a QIntValidator in the C locale; the edit may still be empty) and is as wide as the
//   range's longest number (4 to 7 characters);
// - a table with "colSamples" (texts separated by "|", one per column) gets column widths that
//   fit the wider of the sample and the column's title cell in row 0; "stretchColumn" names a
//   column that takes the remaining width;
// - a widget with "alignFormLabels" gives the labels of all form layouts inside it one width, so
//   that the fields of forms placed one below the other line up.
void polishView(QWidget* root);
