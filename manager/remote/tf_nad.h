#pragma once

#include "manager/snmp/tsnmpplus.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_NAD;
}

// The discovery settings window. It lives for the whole run of the program and owns the
// components of remote scanning (SnmpPlus1) and of the keep-alive worker (SnmpPlus_keep); the
// main window opens both connections at its first show.
class Tf_NAD : public QDialog {
    Q_OBJECT

public:
    explicit Tf_NAD(QWidget* parent = nullptr);
    ~Tf_NAD() override;

    TSnmpPlus SnmpPlus1;
    TSnmpPlus SnmpPlus_keep;

    // The keep-alive period: the interval count (Rx_keep_hr) and the unit multiplier shown by
    // Rx_keep_sec: 60 shows "Minutes", 3600 "Hours", any other multiplier "Seconds".
    void presetKeepAlivePeriod(const QString& count, int unitMultiplier);
    QString keepCountText() const;
    int keepUnitMultiplier() const { return m_keepUnit; }
    QString keepUnitText() const;

private:
    std::unique_ptr<Ui::Tf_NAD> ui;
    int m_keepUnit = 5;
};
