// The about box: texts, version and the two links.
#include "manager/main/taboutbox.h"
#include "manager/platform/system.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void showsNameAndVersion() {
        TAboutBox box;
        // Labels are matched by text, not by object name, so a label keeps passing wherever it
        // sits in the box.
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QStringList texts;
        for (const QLabel* label : box.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Product Name : TamlinCONFIG Veyra ")));
        // VTX_EXPECTED_VERSION is joined by literal concatenation, so it must expand to a string
        // literal.
        QVERIFY(texts.contains(QStringLiteral("Product version : " VTX_EXPECTED_VERSION)));
        QVERIFY(texts.contains(QStringLiteral("Support:")));
    }

    void linksOpenAndUnderlineUnderTheMouse() {
        TAboutBox box;
        QList<QUrl> opened;
        // openLink is replaced, so clicks are recorded instead of opening anything.
        box.openLink = [&opened](const QUrl& url) { opened << url; };
        box.show();
        auto* support = box.findChild<QLabel*>(QStringLiteral("l_SupportLink"));
        auto* products = box.findChild<QLabel*>(QStringLiteral("l_ProductsLink"));
        QVERIFY(support && products);

        QEvent enter(QEvent::Enter);
        // Enter and Leave are sent straight to the label, so the underline toggles without moving
        // a real mouse.
        QApplication::sendEvent(support, &enter);
        QVERIFY(support->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(support, &leave);
        QVERIFY(!support->font().underline());

        QTest::mouseClick(support, Qt::LeftButton);
        QTest::mouseClick(products, Qt::LeftButton);
        // The links are recorded in the order they were clicked, support first.
        QCOMPARE(opened, (QList<QUrl>{TAboutBox::supportUrl(), TAboutBox::productsUrl()}));
        QCOMPARE(opened.first().host(), QStringLiteral("example.invalid"));

        // The OK button accepts the dialog, which hides the box and sets its result to Accepted.
        box.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_taboutbox.moc"
