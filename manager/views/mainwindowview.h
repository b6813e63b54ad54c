#pragma once

// The generated view of the main window. Ui::TMainSnmpManagerForm::setupUi(QMainWindow *)
// builds the whole window: menus, tool panel, unit views and every page (pages/pages.h).
// The window class owns one Ui::TMainSnmpManagerForm and wires its controls; controls inside
// the pages are reached through the page objects (ui.TabSheet6->ui().EditLocation) or by name.
#include "ui_mainwindow.h"
