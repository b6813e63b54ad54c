/*
 * A dialog with one address edit. Locate emits the current text for the caller to search. Close
 * emits the text and rejects. `setSearching` disables the window and pushes or pops the
 * application's busy cursor.
 */
#include "manager/tools/tf_locateunit.h"

#include "ui_tf_locateunit.h"

#include <QGuiApplication>

Tf_locateunit::Tf_locateunit(const QString& lastAddress, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tf_locateunit>()), m_lastAddress(lastAddress) {
    ui->setupUi(this);
    ui->EditIPAddress->setText(m_lastAddress);
    connect(ui->b_locate, &QPushButton::clicked, this,
            [this] { emit locateRequested(ui->EditIPAddress->text()); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tf_locateunit::BitBtn1Click);
}

Tf_locateunit::~Tf_locateunit() {
    setSearching(false);
}

QString Tf_locateunit::address() const {
    return ui->EditIPAddress->text();
}

void Tf_locateunit::setSearching(bool searching) {
    // The guard keeps cursor pushes and pops paired, so the destructor's call restores only a
    // cursor that a search set.
    if (searching == m_searching)
        return;
    m_searching = searching;
    setEnabled(!searching);
    if (searching)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void Tf_locateunit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tf_locateunit::FormShow() {
    ui->EditIPAddress->setText(m_lastAddress);
    ui->EditIPAddress->setFocus();
}

void Tf_locateunit::BitBtn1Click() {
    emit closedWith(ui->EditIPAddress->text());
    reject();
}
