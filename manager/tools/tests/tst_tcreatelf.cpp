// "Create File List": the edits' focus moves and the copy into "To", and what OK writes.
#include "manager/platform/recordingdialogs.h"
#include "manager/tools/tcreatelf.h"
#include "ui_tcreatelf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that cannot be opened reads as the marker text, which matches no expected contents, so a
// vanished file fails the comparison instead of reading as empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Members are built in declaration order, and the code relies on it: the directory exists before
// `path` is built in it, `dialogs` exists before the dialog that takes it by reference, and `ui`
// binds to the dialog's form only after the dialog is built.
struct Fixture {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.ste"));
    vtx::RecordingDialogs dialogs;
    TCreatelf dialog{dialogs};
    const Ui::TCreatelf& ui = dialog.form();

    // Fills the four "From" and four "To" octet edits from dotted text. `QStringList::value` gives
    // an empty string past the end, so a shorter address leaves the remaining edits empty. Each
    // "To" edit is set right after the "From" edit at the same position, so whatever the dialog
    // copied from "From" is overwritten by the row's own value.
    void enter(const QString& from, const QString& to, int type) {
        const QStringList f = from.split(QLatin1Char('.'));
        const QStringList t = to.split(QLatin1Char('.'));
        QLineEdit* const edits[] = {ui.EditSub1,    ui.EditSub2,    ui.EditSub3,    ui.EditSub4,
                                    ui.EditRouter1, ui.EditRouter2, ui.EditRouter3, ui.EditRouter4};
        for (int i = 0; i < 4; ++i) {
            edits[i]->setText(f.value(i));
            edits[4 + i]->setText(t.value(i));
        }
        // Index -1 leaves no type chosen, as in a fresh dialog.
        ui.c_type->setCurrentIndex(type);
    }
};

} // namespace

class TestTCreatelf : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void controls();
    void focusMovesAndFromIsCopiedIntoTo();
    void ok_data();
    void ok();
    void failedWriteIsToldAndKeepsTheFile();
};

// Runs after each test function. A window that is still visible fails the test and is named by its
// object name, which is why every test closes the dialog it left open.
void TestTCreatelf::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void TestTCreatelf::controls() {
    Fixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Create File List"));
    QCOMPARE(f.ui.EditSub1->text(), QStringLiteral("00"));
    QCOMPARE(f.ui.EditRouter4->maxLength(), 3);
    QCOMPARE(f.ui.c_type->count(), 3);
    QCOMPARE(f.ui.c_type->itemText(1), QStringLiteral("SA"));
    QCOMPARE(f.ui.c_type->currentIndex(), -1);
    QVERIFY(f.ui.OKBtn->isDefault());
    f.dialog.show();
    QCOMPARE(f.dialog.focusWidget(), f.ui.OKBtn);
    f.dialog.reject();
}

void TestTCreatelf::focusMovesAndFromIsCopiedIntoTo() {
    Fixture f;
    f.dialog.show();
    // Two characters keep the focus, the third moves it on.
    f.ui.EditSub1->clear();
    // The edit was cleared of its "00" preset, so the typed digits stand alone; it needs the focus
    // for the key clicks to reach it.
    f.ui.EditSub1->setFocus();
    QTest::keyClicks(f.ui.EditSub1, QStringLiteral("19"));
    QCOMPARE(f.dialog.focusWidget(), f.ui.EditSub1);
    QTest::keyClicks(f.ui.EditSub1, QStringLiteral("2"));
    QCOMPARE(f.dialog.focusWidget(), f.ui.EditSub2);
    // Setting text from code moves the focus the same way: three characters in EditSub2 send it to
    // EditSub3.
    f.ui.EditSub2->setText(QStringLiteral("168"));
    QCOMPARE(f.dialog.focusWidget(), f.ui.EditSub3);
    f.ui.EditSub3->setText(QStringLiteral("1"));
    f.ui.EditSub4->setText(QStringLiteral("005"));
    QCOMPARE(f.ui.EditRouter1->text(), QStringLiteral("192"));
    QCOMPARE(f.ui.EditRouter2->text(), QStringLiteral("168"));
    QCOMPARE(f.ui.EditRouter3->text(), QStringLiteral("1"));
    // Three characters in EditSub4 skip the "To" edits that were already filled by the copy and
    // land in the last one.
    QCOMPARE(f.dialog.focusWidget(), f.ui.EditRouter4);
    f.ui.EditRouter4->setText(QStringLiteral("020"));
    QCOMPARE(f.dialog.focusWidget(), f.ui.c_type);
    f.dialog.reject();
}

void TestTCreatelf::ok_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected"); // the file afterwards
    QTest::addColumn<bool>("asked");          // the save dialog came
    QTest::addColumn<QString>("told");        // the start of a message, if any
    // This is the same line `ok` writes before the dialog runs, so rows that write nothing expect
    // exactly this.
    const QByteArray old = "10.0.0.1 AP\r\n";
    // The range .5 to .7 inclusive gives three lines, one per address, each with the chosen type's
    // label and CRLF, appended after the existing line.
    QTest::newRow("three lines appended")
        << "10.0.0.5"
        << "10.0.0.7" << 1 << old + "10.0.0.5 SA\r\n10.0.0.6 SA\r\n10.0.0.7 SA\r\n"
        << true << QString();
    // "010" and "10" differ as text, so the range is refused with no save dialog and no message,
    // and the file stays as it was.
    QTest::newRow("different networks by text") << "010.0.0.5"
                                                << "10.0.0.9" << 1 << old << false << QString();
    QTest::newRow("no type selected")
        << "10.0.0.5"
        << "10.0.0.7" << -1 << old << false << "Choose the type of the units";
    // 300 does not fit in an octet, so the check fails before any save dialog appears.
    QTest::newRow("no address") << "10.0.0.5"
                                << "10.0.0.300" << 0 << old << false
                                << "\"From\" and \"To\" must be IPv4 addresses";
}

void TestTCreatelf::ok() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, type);
    QFETCH(QByteArray, expected);
    QFETCH(bool, asked);
    QFETCH(QString, told);

    Fixture f;
    QFile file(f.path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("10.0.0.1 AP\r\n");
    file.close();
    // The recorded dialogs answer the next file dialog with this path.
    f.dialogs.queueFile(f.path);
    f.dialog.show();
    f.enter(from, to, type);
    QTest::mouseClick(f.ui.OKBtn, Qt::LeftButton);

    QCOMPARE(readAll(f.path), expected);
    QCOMPARE(f.dialogs.fileDialogs().size(), asked ? 1 : 0);
    if (asked) {
        const vtx::FileDialogRequest& request = f.dialogs.fileDialogs()[0].request;
        QCOMPARE(request.mode, vtx::FileDialogRequest::Save);
        QCOMPARE(request.filter, QStringLiteral("Site File |*.ste"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("ste"));
        // No overwrite prompt is requested, even though the chosen file already exists.
        QVERIFY(!request.overwritePrompt);
    }
    QCOMPARE(f.dialogs.messages().size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        QVERIFY2(f.dialogs.messages()[0].text.startsWith(told),
                 qPrintable(f.dialogs.messages()[0].text));
        // The window stays open with what was typed, to choose again.
        QVERIFY(f.dialog.isVisible());
        f.dialog.reject();
    }
    // Rows without a message are closed by OK itself.
    QVERIFY(!f.dialog.isVisible());
    // Only the site file is left; the write leaves nothing else in the directory.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"site.ste"});
}

void TestTCreatelf::failedWriteIsToldAndKeepsTheFile() {
    Fixture f;
    QFile file(f.path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("10.0.0.1 AP\r\n");
    file.close();
    f.dialogs.queueFile(f.path);
    f.enter("10.0.0.1", "10.0.0.254", 0);
    // Files of this process cannot grow past 1 KiB meanwhile.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Called directly, without showing the dialog. The limit is restored before the file is read
    // back.
    f.dialog.OKBtnClick();
    setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(readAll(f.path), QByteArray("10.0.0.1 AP\r\n"));
    QCOMPARE(f.dialogs.messages().size(), 1);
    QCOMPARE(f.dialogs.messages()[0].kind, vtx::MessageKind::Error);
    QCOMPARE(f.dialogs.messages()[0].text,
             "Could not write " + f.path + ":\nFile too large\nThe file keeps what it held.");
}

QTEST_MAIN(TestTCreatelf)
#include "tst_tcreatelf.moc"
