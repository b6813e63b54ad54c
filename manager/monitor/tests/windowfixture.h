// The main window's view alone, typed, without its logic: what the monitoring classes drive.
#pragma once

#include "manager/views/mainview.h"
#include "manager/views/mainwindowview.h"

#include <QMainWindow>

struct WindowFixture {
    QMainWindow window;
    Ui::TMainSnmpManagerForm form;
    MainView view{window, (form.setupUi(&window), form)};

    // A unit read in unit configuration mode, the given page in front.
    void showUnitPage(QWidget* page) {
        window.setWindowTitle(QStringLiteral("TamlinCONFIG Veyra , Unit: 10.77.5.1"));
        form.Normal->setChecked(true);
        form.PageControl1->setCurrentWidget(page);
    }
};
