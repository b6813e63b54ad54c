/*
 * Tests both Dialogs implementations. RecordingDialogs logs every message, file dialog, beep, wait
 * and modal, and answers from queued replies. QtDialogs shows real boxes and file dialogs, and
 * handlers queued on a ModalAnswerer act on them. The awaited tests start askOnce in a
 * SequenceScope and check that a sequence resumes only when its box closes or its SequenceWaits
 * end. cleanupTestCase then checks that no window was left showing.
 */
#include "manager/platform/modalanswerer.h"
#include "manager/platform/qtdialogs.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/sequencescope.h"
#include "manager/platform/tformdelay.h"
#include "manager/platform/timesource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace vtx;

// Registered so the data tables can hold these enums in addColumn columns and QFETCH can read them
// back.
Q_DECLARE_METATYPE(vtx::MessageKind)
Q_DECLARE_METATYPE(vtx::MessageButtons)
Q_DECLARE_METATYPE(vtx::Answer)

namespace {
// The \n\r pair must come back unaltered from both the recorder and the real box; several tests
// compare against this text.
const QString closeText = QStringLiteral(
    "Closing the application without pressing the Apply button,\n\rwill cause all changes to be "
    "discarded");

// Stays suspended while the box is open. answer is written only when ask resumes the sequence, so
// an empty optional tells the tests the sequence has not come back yet.
QCoro::Task<> askOnce(Dialogs& dialogs, SequenceWaits& waits, std::optional<Answer>& answer) {
    const Answer given = co_await dialogs.ask(waits, MessageKind::Confirmation, {}, closeText,
                                              MessageButtons::OkCancel);
    answer = given;
}

// Null when no modal widget is active or it is not a message box. The tests poll it with QTRY_,
// which lets the event loop run until the box is up.
QMessageBox* shownBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // Shortens every scaled interval for the whole run. The recorder's wait below is checked
    // against scaledInterval(8000), so it stays short too.
    void initTestCase() { setTimeScale(0.01); }

    // shownCaption is what the recorder stores. An empty caption becomes the kind's default
    // (Confirm, Information, Warning), and a given caption is kept. The text, with its \n\r or
    // trailing blanks, must stay unchanged.
    void recorderKeepsMessagesExactly_data() {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<QString>("shownCaption");
        QTest::newRow("confirmation with \\n\\r")
            << MessageKind::Confirmation << QString() << closeText << MessageButtons::OkCancel
            << "Confirm";
        QTest::newRow("information")
            << MessageKind::Information << QString() << "Invalid response from host."
            << MessageButtons::Ok << "Information";
        QTest::newRow("warning") << MessageKind::Warning << QString()
                                 << "Name should be up to 10 characters" << MessageButtons::Ok
                                 << "Warning";
        QTest::newRow("error, own caption")
            << MessageKind::Error << "Pellix Fatal Error"
            << "Could not register class" << MessageButtons::Ok << "Pellix Fatal Error";
        QTest::newRow("trailing blanks kept")
            << MessageKind::Information << QString() << "Trying to reset unit  "
            << MessageButtons::Ok << "Information";
    }
    void recorderKeepsMessagesExactly() {
        QFETCH(MessageKind, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(MessageButtons, buttons);
        QFETCH(QString, shownCaption);
        RecordingDialogs rec;
        // With nothing queued the recorder answers OK.
        QCOMPARE(rec.message(kind, caption, text, buttons), Answer::Ok);
        QCOMPARE(rec.messages().size(), 1);
        const auto& m = rec.messages().first();
        QCOMPARE(m.kind, kind);
        QCOMPARE(m.caption, shownCaption);
        QCOMPARE(m.text, text);
        QCOMPARE(m.buttons, buttons);
    }

    void recorderAnswersQuestionsFromTheQueue() {
        RecordingDialogs rec;
        rec.queueAnswer(Answer::Cancel);
        rec.queueAnswer(Answer::Ok);
        // An OK-only box cannot be cancelled and leaves the queue alone.
        QCOMPARE(rec.information("Trying to reset unit"), Answer::Ok);
        // The first queued answer, Cancel, makes confirm false. The second gives true, and once
        // the queue is empty confirm gets OK.
        QVERIFY(!rec.confirm(closeText));
        QVERIFY(rec.confirm("Are you sure?, Press OK to continue."));
        QVERIFY(rec.confirm("queue empty: OK"));
        // Entry 1 is the first confirm, since the information box took entry 0.
        QCOMPARE(rec.messages().at(1).answer, Answer::Cancel);
    }

    void recorderLogsEverythingInOrder() {
        RecordingDialogs rec;
        rec.queueFile(QStringLiteral("/tmp/x.ste"));
        rec.error("Invalid response from host.");
        rec.beep(BeepKind::Error);
        FileDialogRequest request;
        request.mode = FileDialogRequest::Save;
        request.title = QStringLiteral("Select site");
        request.filter = QStringLiteral("Korvane site file|*.ste");
        request.defaultSuffix = QStringLiteral("ste");
        request.shortNames = true;
        QCOMPARE(rec.fileDialog(request), QStringLiteral("/tmp/x.ste"));
        QCOMPARE(rec.fileDialog(request), QString()); // nothing queued: cancelled
        rec.beep(BeepKind::Default);
        // Every call lands in one log in call order. File dialogs are logged by mode and title
        // whatever their answer, and beeps are also kept apart by kind.
        QCOMPARE(rec.log(),
                 QStringList({"message error: Invalid response from host.", "beep error",
                              "file save: Select site", "file save: Select site", "beep default"}));
        QCOMPARE(rec.beepCount(), 2);
        QCOMPARE(rec.beeps(), QList<BeepKind>({BeepKind::Error, BeepKind::Default}));
        QCOMPARE(rec.fileDialogs().size(), 2);
        QCOMPARE(rec.fileDialogs().at(0).request.filter, request.filter);
        QVERIFY(rec.fileDialogs().at(0).request.shortNames);
        QCOMPARE(rec.fileDialogs().at(1).answer, QString());
    }

    void recorderPassesTheWaitTime() {
        RecordingDialogs rec;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();
        QElapsedTimer clock;
        clock.start();
        // showWait returns only after at least scaledInterval(8000) has passed, though its tick is
        // 400. It runs the event loop meanwhile, which the 1 ms timer's ticks show.
        rec.showWait(QStringLiteral("Resetting unit"), 400);
        QVERIFY(clock.elapsed() >= scaledInterval(8000));
        QVERIFY(ticks > 0); // events flowed during the wait
        QCOMPARE(rec.waits().size(), 1);
        QCOMPARE(rec.waits().first().text, QStringLiteral("Resetting unit"));
        QCOMPARE(rec.waits().first().tickMs, 400);
        QCOMPARE(rec.log(), QStringList{"wait 400: Resetting unit"});
    }

    void recorderRunsModalScripts() {
        RecordingDialogs rec;
        QDialog first;
        first.setObjectName(QStringLiteral("Tf_access"));
        QDialog second;
        second.setWindowTitle(QStringLiteral("Set IP "));
        auto* edit = new QLineEdit(&first);
        // The queued script handles the first modal: it types into the dialog's child and rejects
        // it, and execModal returns what the script returns.
        rec.queueModal([edit](QDialog& d) {
            edit->setText(QStringLiteral("typed"));
            d.reject();
            return d.result();
        });
        QCOMPARE(rec.execModal(first), int(QDialog::Rejected));
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        QCOMPARE(rec.execModal(second), int(QDialog::Accepted)); // default: accepted unopened
        QCOMPARE(second.result(), int(QDialog::Accepted));
        // A modal is logged by object name, or by window title when it has none, trailing blank
        // included.
        QCOMPARE(rec.modals(), QStringList({"Tf_access", "Set IP "}));
    }

    // qtNameFilters reads description|patterns pairs. Each description is trimmed and its
    // ;-separated patterns are joined by spaces in parentheses. An empty filter, or a description
    // without patterns, gives no filter.
    void nameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("site") << "Korvane site file|*.ste"
                              << QStringList{"Korvane site file (*.ste)"};
        QTest::newRow("trailing blank")
            << "Vtx Import File |*.imp" << QStringList{"Vtx Import File (*.imp)"};
        QTest::newRow("two filters, two patterns")
            << "Reports|*.Vtx;*.txt|All|*.*" << QStringList{"Reports (*.Vtx *.txt)", "All (*.*)"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("description only") << "Reports" << QStringList{};
    }
    void nameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(qtNameFilters(filter), expected);
    }

    void realMessageBox_data() {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<Answer>("expected");
        QTest::addColumn<int>("icon");
        QTest::newRow("confirm ok")
            << MessageKind::Confirmation << MessageButtons::OkCancel << int(QMessageBox::Ok)
            << Answer::Ok << int(QMessageBox::Question);
        QTest::newRow("confirm cancel")
            << MessageKind::Confirmation << MessageButtons::OkCancel << int(QMessageBox::Cancel)
            << Answer::Cancel << int(QMessageBox::Question);
        QTest::newRow("information ok")
            << MessageKind::Information << MessageButtons::Ok << int(QMessageBox::Ok) << Answer::Ok
            << int(QMessageBox::Information);
        QTest::newRow("error") << MessageKind::Error << MessageButtons::Ok << int(QMessageBox::Ok)
                               << Answer::Ok << int(QMessageBox::Critical);
        QTest::newRow("warning") << MessageKind::Warning << MessageButtons::Ok
                                 << int(QMessageBox::Ok) << Answer::Ok << int(QMessageBox::Warning);
    }
    void realMessageBox() {
        QFETCH(MessageKind, kind);
        QFETCH(MessageButtons, buttons);
        QFETCH(int, press);
        QFETCH(Answer, expected);
        QFETCH(int, icon);
        QtDialogs dialogs;
        ModalAnswerer answerer;
        bool sawCancel = false;
        int sawIcon = -1;
        // The handler gets the real box, records whether it has a Cancel button and which icon it
        // shows, then clicks the row's button. The box must have that button for its kind.
        answerer.queue([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            sawCancel = box->button(QMessageBox::Cancel) != nullptr;
            sawIcon = box->icon();
            box->button(QMessageBox::StandardButton(press))->click();
        });
        QCOMPARE(dialogs.message(kind, {}, closeText, buttons), expected);
        // With no caption given, the box is titled with defaultCaption(kind).
        QCOMPARE(answerer.titles(), QStringList{defaultCaption(kind)});
        QCOMPARE(answerer.texts(), QStringList{closeText});
        QCOMPARE(sawCancel, buttons == MessageButtons::OkCancel);
        QCOMPARE(sawIcon, icon);
    }

    void realMessageBoxEscape() {
        QtDialogs dialogs;
        ModalAnswerer answerer;
        answerer.queue([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QVERIFY(!dialogs.confirm("Are you sure?, Press OK to continue."));
        // Escape counts as Cancel, and pending() at 0 shows the handler was used.
        QCOMPARE(answerer.pending(), 0);
    }

    // Save adds the default suffix only to a name without one, and Open accepts a name that does
    // not exist. Both return an absolute path inside the start directory.
    void realFileDialog_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("save adds the extension") << int(FileDialogRequest::Save) << "site1"
                                                 << "site1.ste";
        QTest::newRow("save keeps an extension") << int(FileDialogRequest::Save) << "b.ste"
                                                 << "b.ste";
        QTest::newRow("open a missing file") << int(FileDialogRequest::Open) << "missing.ste"
                                             << "missing.ste";
    }
    void realFileDialog() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, expectedName);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QtDialogs dialogs;
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode(mode);
        request.title = QStringLiteral("Select site");
        request.filter = QStringLiteral("Korvane site file|*.ste");
        request.defaultSuffix = QStringLiteral("ste");
        request.directory = dir.path();
        // With overwritePrompt false, a Save dialog must carry DontConfirmOverwrite; an Open
        // dialog is not checked for it.
        request.overwritePrompt = false;
        ModalAnswerer answerer;
        QStringList filters;
        QString suffix, startDir;
        bool confirmsOverwrite = true;
        answerer.queue([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            QVERIFY(fd);
            filters = fd->nameFilters();
            suffix = fd->defaultSuffix();
            startDir = fd->directory().absolutePath();
            confirmsOverwrite = !fd->testOption(QFileDialog::DontConfirmOverwrite);
            fd->selectFile(typed);
            static_cast<QDialog*>(fd)->accept(); // QFileDialog::accept is protected
        });
        const QString chosen = dialogs.fileDialog(request);
        QCOMPARE(answerer.titles(), QStringList{"Select site"});
        QCOMPARE(filters, QStringList{"Korvane site file (*.ste)"});
        QCOMPARE(suffix, QStringLiteral("ste"));
        QCOMPARE(startDir, QDir(dir.path()).absolutePath());
        QVERIFY(!confirmsOverwrite || mode == FileDialogRequest::Open);
        QCOMPARE(chosen, QDir(dir.path()).absoluteFilePath(expectedName));
    }

    void realFileDialogCancelled() {
        QtDialogs dialogs;
        ModalAnswerer answerer;
        // Rejecting the dialog yields an empty path, the cancelled answer.
        answerer.queue(ModalAnswerer::reject());
        FileDialogRequest request;
        request.title = QStringLiteral("Select site");
        QCOMPARE(dialogs.fileDialog(request), QString());
        QCOMPARE(answerer.pending(), 0);
    }

    void realWaitWindow() {
        QtDialogs dialogs;
        ModalAnswerer answerer;
        QString shown;
        answerer.queue([&](QWidget* w) {
            // The wait window is a TFormDelay titled Please wait, whose Label1 shows the text.
            QVERIFY(qobject_cast<TFormDelay*>(w));
            shown = w->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        });
        dialogs.showWait(QStringLiteral("Resetting unit"), 400);
        QCOMPARE(answerer.titles(), QStringList{"Please wait"});
        QCOMPARE(shown, QStringLiteral("Resetting unit"));
    }

    // Inside a sequence the box is opened, not exec()'d: the sequence's starter gets control
    // back while the box is up, and the sequence goes on with the answer once it closes.
    void awaitedMessageBox_data() {
        QTest::addColumn<int>("press");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("OK") << int(QMessageBox::Ok) << Answer::Ok;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << Answer::Cancel;
    }
    void awaitedMessageBox() {
        QFETCH(int, press);
        QFETCH(Answer, expected);
        QtDialogs dialogs;
        SequenceWaits waits;
        SequenceScope scope;
        std::optional<Answer> answer;
        // start returns while the sequence is suspended in ask. So answer is still empty, and the
        // box is open without exec().
        scope.start(askOnce(dialogs, waits, answer));
        QVERIFY(!answer);
        QTRY_VERIFY(shownBox());
        QCOMPARE(shownBox()->text(), closeText);
        shownBox()->button(QMessageBox::StandardButton(press))->click();
        // The click resumes the sequence with the button's answer, and the scope then holds no
        // running sequence.
        QTRY_COMPARE(answer, std::optional<Answer>(expected));
        QCOMPARE(scope.running(), 0);
    }

    // Ending the sequence's waits (closing the program) takes the box down at once.
    void endingTheWaitsClosesTheAwaitedBox() {
        QtDialogs dialogs;
        SequenceWaits waits;
        SequenceScope scope;
        std::optional<Answer> answer;
        scope.start(askOnce(dialogs, waits, answer));
        QTRY_VERIFY(shownBox());
        QPointer<QMessageBox> box = shownBox();
        // end() resumes the sequence before it returns, so the answer is already Cancel without
        // polling, and the box is either gone or hidden.
        waits.end();
        QCOMPARE(answer, std::optional<Answer>(Answer::Cancel));
        QVERIFY(!box || !box->isVisible());
        QCOMPARE(scope.running(), 0);
    }

    void recorderAnswersAwaitedBoxesUnlessEnded() {
        RecordingDialogs dialogs;
        dialogs.queueAnswer(Answer::Cancel);
        SequenceWaits waits;
        SequenceScope scope;
        std::optional<Answer> answer;
        scope.start(askOnce(dialogs, waits, answer));
        // The recorder answers from its queue without suspending, so the answer is there as soon
        // as start returns.
        QCOMPARE(answer, std::optional<Answer>(Answer::Cancel));
        QCOMPARE(dialogs.messages().size(), 1);
        waits.end();
        answer.reset();
        // After end() the ask returns Cancel at once and records no message, leaving the count at
        // 1.
        scope.start(askOnce(dialogs, waits, answer));
        QCOMPARE(answer, std::optional<Answer>(Answer::Cancel));
        QCOMPARE(dialogs.messages().size(), 1);
    }

    void cleanupTestCase() {
        // Any box or wait window a test left showing fails here, with its class name as the
        // message.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->metaObject()->className()));
    }
};

// QTEST_MAIN supplies the application object and event loop the widget tests need.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
