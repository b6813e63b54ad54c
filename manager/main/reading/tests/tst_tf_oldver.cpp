// The old-firmware notice: its texts, and the marker file its OK button leaves in the working
// directory when "Don't show this message again" is ticked.
#include "manager/main/reading/tf_oldver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Each test builds its own Tf_oldver and none calls show() on it, so after every test no top-level
// window should be visible.
class TestTfOldver : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // Runs after every test function; the window's objectName is the failure text, so a window
        // left visible is named in the report.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void texts() {
        Tf_oldver notice;
        QCOMPARE(notice.windowTitle(), QStringLiteral("Information"));
        QVERIFY(notice.isModal());
        QStringList labels;
        // The texts of all labels are gathered, so the check does not depend on which label
        // carries the message; note the two blanks after "upgrade." are matched exactly.
        for (QLabel* label : notice.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY(labels.contains(QStringLiteral(
            "This device doesn't contain the most updated firmware version. It is highly "
            "recommended to obtain a firmware upgrade.  This configuration program might not "
            "work well with the current device version.")));
        auto* box = notice.findChild<QCheckBox*>();
        QVERIFY(box && !box->isChecked());
        QCOMPARE(box->text(), QStringLiteral("Don't show this message again"));
        QCOMPARE(notice.findChild<QPushButton*>(QStringLiteral("b_ok"))->text(),
                 QStringLiteral("OK"));
    }

    void okLeavesTheMarkerWhenTicked_data() {
        // Three rows: a ticked box must create the marker; an unticked box must create none; an
        // unticked box must leave a marker that already exists in place.
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("markerBefore");
        QTest::newRow("ticked") << true << false;
        QTest::newRow("not ticked") << false << false;
        QTest::newRow("not ticked, marker already there") << false << true;
    }
    void okLeavesTheMarkerWhenTicked() {
        QFETCH(bool, tick);
        QFETCH(bool, markerBefore);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        // Tf_oldver::markerPath() is resolved against the working directory, so the test moves
        // into a fresh temporary directory and checks that the path points there.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString marker = dir.filePath(QStringLiteral("SkipMsg.Dat"));
        if (markerBefore) {
            QFile file(marker);
            // Opening WriteOnly creates an empty file, which QFile closes when it leaves this
            // scope, before the notice is built.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        Tf_oldver notice;
        QCOMPARE(QFileInfo(Tf_oldver::markerPath()), QFileInfo(marker));
        notice.findChild<QCheckBox*>()->setChecked(tick);
        notice.findChild<QPushButton*>(QStringLiteral("b_ok"))->click();
        // The old working directory is restored before the checks, because a failing QCOMPARE
        // returns at once and would leave later tests inside the temporary directory.
        QVERIFY(QDir::setCurrent(previous));

        QCOMPARE(notice.result(), int(QDialog::Accepted));
        // Example: the row "not ticked, marker already there" has tick false and markerBefore
        // true, so the marker must still exist afterwards.
        QCOMPARE(QFileInfo::exists(marker), tick || markerBefore);
        if (tick)
            QCOMPARE(QFileInfo(marker).size(), 0);
    }
};

QTEST_MAIN(TestTfOldver)
#include "tst_tf_oldver.moc"
