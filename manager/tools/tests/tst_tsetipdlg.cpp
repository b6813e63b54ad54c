/*
 * Drives TSetIpDlg with recording dialogs and a callback that returns the workstation's address.
 * The tests check its presets, how the address edits take the workstation's first three octets
 * when shown, how typing moves the focus, and how OK validates the fields and builds the binary
 * record.
 */
#include "manager/platform/recordingdialogs.h"
#include "manager/tools/tsetipdlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Looks up an edit by object name; `findChild` returns null when no child matches.
QLineEdit* edit(const QDialog& dialog, const QString& name) {
    return dialog.findChild<QLineEdit*>(name);
}

} // namespace

class TestTSetIpDlg : public QObject {
    Q_OBJECT

private slots:
    void presetsAndTheWorkstationsOctets() {
        vtx::RecordingDialogs dialogs;
        QString workstation = QStringLiteral("192.168.5.20");
        // The callback captures `workstation` by reference, so its value at the moment the dialog
        // asks is what counts.
        TSetIpDlg dialog(dialogs, [&] { return workstation; });
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set IP "));
        const SetIpFields before = dialog.fields();
        QCOMPARE(QStringList(before.mac.begin(), before.mac.end()),
                 QStringList({"00", "20", "A6", "00", "00", "00"}));
        QCOMPARE(QStringList(before.mask.begin(), before.mask.end()),
                 QStringList({"255", "255", "255", "00"}));
        // Set before showing: after the show, the first three address octets come from the
        // workstation and this fourth one stays.
        edit(dialog, "EditIp4")->setText("77");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const SetIpFields shown = dialog.fields();
        QCOMPARE(QStringList(shown.address.begin(), shown.address.end()),
                 QStringList({"192", "168", "5", "77"}));
        // Mask and gateway start grey and stop being grey once EditRouter2 is clicked.
        QVERIFY(dialog.maskAndGatewayGrey());
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QPushButton*>("OKBtn"));
        QTest::mouseClick(edit(dialog, "EditRouter2"), Qt::LeftButton);
        QVERIFY(!dialog.maskAndGatewayGrey());
    }

    void typingMovesTheFocusOn() {
        vtx::RecordingDialogs dialogs;
        TSetIpDlg dialog(dialogs, [] { return QStringLiteral("10.0.0.1"); });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        edit(dialog, "EditMac4")->setFocus();
        edit(dialog, "EditMac4")->selectAll();
        // MAC edits move on after two characters and IP edits after three, as the checks that
        // follow show.
        QTest::keyClicks(edit(dialog, "EditMac4"), "1F");
        QCOMPARE(QApplication::focusWidget(), edit(dialog, "EditMac5"));
        edit(dialog, "EditIp4")->setFocus();
        edit(dialog, "EditIp4")->selectAll();
        QTest::keyClicks(edit(dialog, "EditIp4"), "12");
        QCOMPARE(QApplication::focusWidget(), edit(dialog, "EditIp4"));
        QTest::keyClicks(edit(dialog, "EditIp4"), "3");
        QCOMPARE(QApplication::focusWidget(), edit(dialog, "EditSub1"));
    }

    void okTakesTheRecordOrSaysWhichFieldIsNoNumber() {
        vtx::RecordingDialogs dialogs;
        TSetIpDlg dialog(dialogs, [] { return QStringLiteral("10.1.2.9"); });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // "G1" is no number this field accepts, so OK shows one message naming the text and keeps
        // the dialog open with no record.
        edit(dialog, "EditMac6")->setText("G1");
        dialog.findChild<QPushButton*>("OKBtn")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().text, QStringLiteral("'G1' is not a valid integer value"));
        QVERIFY(dialog.record().isEmpty());

        edit(dialog, "EditMac6")->setText("07");
        edit(dialog, "EditIp4")->setText("3");
        dialog.findChild<QPushButton*>("OKBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.record().toHex().toUpper(), QByteArray("0020A6000007" "0A010203"
                                                               "FFFFFF00" "00000000"));
    }
};

QTEST_MAIN(TestTSetIpDlg)
#include "tst_tsetipdlg.moc"
