// `vtxctl show` prints what the window shows: the window reads a simulated access point and a
// station, vtxctl reads the same unit, and every parameter vtxctl prints is compared with the
// text of the control it names. Runs inside the private test network.
#include "manager/main/reading/tests/readingfixture.h"
#include "manager/platform/timesource.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace reading;

namespace {

constexpr double kTimeScale = 0.5;

// The text a control shows, as a user reads it.
QString shownIn(QWidget* control, const QString& parameter) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return QString::fromLatin1(box->isChecked() ? "checked" : "unchecked");
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        for (QAbstractButton* button : group->findChildren<QAbstractButton*>()) {
            if (button->isChecked())
                return button->text();
        }
        return {};
    }
    if (auto* grid = qobject_cast<StringAlignGrid*>(control)) {
        // The trap table: addresses in column 1, communities in column 2, a row per entry.
        const int row = parameter.section(u'.', 1).toInt();
        const int column = parameter.startsWith(u"trapCommunity") ? 2 : 1;
        return grid->cell(column, row);
    }
    return QStringLiteral("<no text in %1>").arg(control->objectName());
}

} // namespace

class TestVtxctlWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showPrintsWhatTheWindowShows_data();
    void showPrintsWhatTheWindowShows();

private:
    SimProcess m_sim;
};

void TestVtxctlWindow::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    vtx::setTimeScale(kTimeScale);
    QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_DEMO_NETWORK), kTimeScale));
}

void TestVtxctlWindow::cleanupTestCase() {
    m_sim.stop();
}

void TestVtxctlWindow::showPrintsWhatTheWindowShows_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("atLeast"); // parameters the unit has for sure
    QTest::newRow("access point, 5.1.3") << "10.77.1.1"
                                         << "(AP)" << 60;
    QTest::newRow("station, 5.0.200") << "10.77.1.4"
                                      << "(ST-4)" << 40;
    QTest::newRow("access point, 4.2.7") << "10.77.1.2"
                                         << "(AP)" << 30;
}

void TestVtxctlWindow::showPrintsWhatTheWindowShows() {
    QFETCH(QString, address);
    QFETCH(QString, type);
    QFETCH(int, atLeast);

    Fixture f;
    QVERIFY(f.showQuietAndWait());
    f.listUnits({{address, type}});
    f.setCommunity(QStringLiteral("viewer"));
    QVERIFY(f.clickRow(1));

    QProcess vtxctl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VTX_TIME_SCALE"), QString::number(kTimeScale));
    vtxctl.setProcessEnvironment(env);
    vtxctl.start(QStringLiteral(VTX_CTL_BINARY),
                 {QStringLiteral("show"), address, QStringLiteral("--json")});
    QVERIFY(vtxctl.waitForFinished(30000));
    QCOMPARE(vtxctl.exitCode(), 0);
    const QJsonArray units = QJsonDocument::fromJson(vtxctl.readAllStandardOutput()).array();
    QCOMPARE(units.size(), 1);
    const QJsonArray parameters = units[0][QStringLiteral("parameters")].toArray();
    QVERIFY2(parameters.size() >= atLeast, qPrintable(QString::number(parameters.size())));

    for (const QJsonValue& p : parameters) {
        const QString name = p[QStringLiteral("name")].toString();
        const QString control = p[QStringLiteral("control")].toString();
        const QByteArray controlName = control.toLatin1();
        QWidget* widget = f.form.mibControls().named(controlName.toStdString());
        QVERIFY2(widget, qPrintable(name + u' ' + control));
        // The trap communities come last; their reply may come after the selection ended.
        QTRY_COMPARE_WITH_TIMEOUT(shownIn(widget, name), p[QStringLiteral("value")].toString(),
                                  kDeadlineMs);
    }
}

QTEST_MAIN(TestVtxctlWindow)
#include "tst_vtxctl_window.moc"
