/*
 * Builds the about dialog from its designer form, fills in the version line and the two link
 * texts, and makes the two link labels act like hyperlinks through an event filter installed on
 * each. Hovering underlines a label and a left-button release passes the matching URL to openLink,
 * a replaceable callback that by default hands it to the desktop's browser.
 */
#include "manager/main/taboutbox.h"

#include "manager/platform/system.h"
#include "ui_taboutbox.h"

#include <QDesktopServices>
#include <QMouseEvent>

QUrl TAboutBox::supportUrl() {
    return QUrl(QStringLiteral("https://example.invalid/support"));
}
QUrl TAboutBox::productsUrl() {
    return QUrl(QStringLiteral("https://example.invalid/products"));
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent), openLink([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    ui->ProductVersion->setText(QStringLiteral("Product version : ") + vtx::productVersion());
    ui->l_SupportLink->setText(supportUrl().toString());
    ui->l_ProductsLink->setText(productsUrl().toString());
    // Installing the filter on both labels is what routes their hover and click events into
    // eventFilter below.
    for (QLabel* link : {ui->l_SupportLink, ui->l_ProductsLink}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() = default;

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // qobject_cast gives null for anything that is not a QLabel, so such objects fall through to
    // the base filter.
    auto* link = qobject_cast<QLabel*>(watched);
    if (link == ui->l_SupportLink || link == ui->l_ProductsLink) {
        switch (event->type()) {
        case QEvent::Enter:
            setUnderlined(link, true);
            break;
        case QEvent::Leave:
            setUnderlined(link, false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && openLink)
                openLink(link == ui->l_SupportLink ? supportUrl() : productsUrl());
            // The release is consumed even for other buttons or an empty openLink, so the label
            // handles it no further.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// font() returns a copy, so the changed font must be set back on the label.
void TAboutBox::setUnderlined(QLabel* label, bool on) {
    QFont font = label->font();
    font.setUnderline(on);
    label->setFont(font);
}
