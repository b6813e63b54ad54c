/*
 * Binds each page reference once to the generated form held by its promoted page widget; the
 * references stay valid as long as those page widgets live.
 */
#include "manager/views/mainview.h"

MainView::MainView(QMainWindow& w, Ui::TMainSnmpManagerForm& form)
    : window(w), main(form), units(form.p_Units->ui()), stationStatus(form.TabSheet6->ui()),
      ip(form.TabSheet5->ui()), snmp(form.TabSheet9->ui()), wlan(form.TabSheet1->ui()),
      stationControl(form.TabSheet8->ui()), bridging(form.TabSheet11->ui()),
      security(form.TabSheet3->ui()), counters(form.TabSheet4->ui()),
      advanced(form.p_Advanced->ui()), traps(form.TabSheet7->ui()) {}
