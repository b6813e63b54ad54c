#include "manager/main/reading/tf_oldver.h"

#include "manager/main/mainstate.h"
#include "ui_tf_oldver.h"

#include <QDir>
#include <QFile>
#include <QStyle>

Tf_oldver::Tf_oldver(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tf_oldver>()) {
    ui->setupUi(this);
    // The style's warning sign where it has one; the "!" of the form otherwise.
    const QIcon sign = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    if (!sign.isNull())
        ui->Image1->setPixmap(sign.pixmap(32, 32));
    connect(ui->b_ok, &QPushButton::clicked, this, &Tf_oldver::b_okClick);
}

Tf_oldver::~Tf_oldver() = default;

QString Tf_oldver::markerPath() {
    return QDir::current().filePath(QString::fromLatin1(kSkipMsgFile));
}

void Tf_oldver::b_okClick() {
    if (ui->cb_DontShow->isChecked()) {
        // An empty marker; if it cannot be made the notice simply shows again next time.
        QFile marker(markerPath());
        if (marker.open(QIODevice::WriteOnly))
            marker.close();
    }
    accept();
}
