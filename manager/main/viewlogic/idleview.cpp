#include "manager/main/viewlogic/idleview.h"

#include "manager/main/viewlogic/namedcontrols.h"
#include "manager/views/widgets/ledgauge.h"

#include <QLabel>

namespace idleview {

void resetRssiDisplay(const NamedControls& controls) {
    if (auto* label = controls.get<QLabel>("LabelRSSIText")) {
        label->setAutoFillBackground(false);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        label->setText(QStringLiteral("RSSI"));
    }
    if (auto* gauge = controls.get<LedGauge>("MMLEDGaugeRSSI"))
        gauge->setValue(0);
}

} // namespace idleview
