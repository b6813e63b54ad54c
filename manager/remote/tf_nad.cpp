#include "manager/remote/tf_nad.h"

#include "ui_tf_nad.h"

Tf_NAD::Tf_NAD(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tf_NAD>()) {
    ui->setupUi(this);
    SnmpPlus1.setObjectName(QStringLiteral("SnmpPlus1"));
    SnmpPlus_keep.setObjectName(QStringLiteral("SnmpPlus_keep"));
    connect(ui->b_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tf_NAD::~Tf_NAD() = default;

void Tf_NAD::presetKeepAlivePeriod(const QString& count, int unitMultiplier) {
    ui->Rx_keep_hr->setText(count);
    m_keepUnit = unitMultiplier;
    ui->Rx_keep_sec->setCurrentIndex(unitMultiplier == 60 ? 1 : unitMultiplier == 3600 ? 2 : 0);
}

QString Tf_NAD::keepCountText() const {
    return ui->Rx_keep_hr->text();
}

QString Tf_NAD::keepUnitText() const {
    return ui->Rx_keep_sec->currentText();
}
