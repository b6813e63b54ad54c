/*
 * Puts the signal readout of the counters page back to its idle look while no unit is shown. The
 * label shows "RSSI" in white on no background of its own, and the gauge is set to zero.
 */
#include "manager/main/viewlogic/idleview.h"

#include "manager/views/pages/pages.h"
#include "manager/views/widgets/ledgauge.h"

#include <QLabel>

namespace idleview {

void resetRssiDisplay(const Ui::CountersPage& counters) {
    QLabel* label = counters.LabelRSSIText;
    // With autofill off, the label paints no background, so the white text shows over its parent.
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setText(QStringLiteral("RSSI"));
    counters.MMLEDGaugeRSSI->setValue(0);
}

} // namespace idleview
