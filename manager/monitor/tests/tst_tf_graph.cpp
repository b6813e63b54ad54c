// Counter graphs: the increase plotted as lines or coloured bars, the view following the
// newest samples, "Scale", the value axis, the bounded history, the exports, and opening
// graphs by dropping counters on the graph icon.
#include "manager/monitor/countergraphs.h"
#include "manager/monitor/tf_graph.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "windowfixture.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLogValueAxis>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

namespace {

struct Graph {
    QLabel counter{QStringLiteral("1000")};
    vtx::RecordingDialogs dialogs;
    Tf_Graph* window;
    qint64 value = 1000;

    Graph() : window(new Tf_Graph(counter, dialogs)) {
        counter.setObjectName(QStringLiteral("lbCounter5"));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        window->Timer1().stop(); // the test takes the samples
    }
    ~Graph() { delete window; }

    // The counter grows by `increase`, then a sample is taken.
    void sample(qint64 increase) {
        value += increase;
        counter.setText(QString::number(value));
        window->Timer1Timer();
    }
    template <class T> T* child(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }
    QAbstractAxis* valueAxis() const {
        return window->RChart1().chart()->axes(Qt::Vertical).value(0);
    }
    QValueAxis* timeAxis() const {
        return qobject_cast<QValueAxis*>(window->RChart1().chart()->axes(Qt::Horizontal).value(0));
    }
};

} // namespace

class TestTfGraph : public QObject {
    Q_OBJECT

private slots:
    void init() { GraphPlot::resetSharedSampleCount(); }
    void plotsTheIncrease();
    void barColours_data();
    void barColours();
    void rangeMovesAfterTenSamples();
    void scaleFitsTheValuesInView_data();
    void scaleFitsTheValuesInView();
    void buttons();
    void historyIsBounded();
    void exportsCsvAndPng();
    void dropOpensGraphsAndSelectionClosesThem();
};

void TestTfGraph::plotsTheIncrease() {
    Graph g;
    QCOMPARE(g.window->objectName(), QStringLiteral("f_Graph"));
    QCOMPARE(g.window->windowTitle(), QStringLiteral("Graph"));
    QCOMPARE(g.window->Timer1().interval(), vtx::scaledInterval(3000));
    g.sample(50); // the first sample starts the plot at the origin
    QVERIFY(g.window->plot().items().isEmpty());
    g.sample(50);
    g.sample(50);
    const QList<GraphPlot::Item>& items = g.window->plot().items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].kind, GraphPlot::Item::Line);
    QCOMPARE(items[0].fromX, 0.0);
    QCOMPARE(items[0].fromY, 0.0);
    QCOMPARE(items[1].fromX, 3.0);
    QCOMPARE(items[1].x, 6.0);
    QCOMPARE(items[1].fromY, 50.0);
    QCOMPARE(items[1].y, 50.0); // a flat line at 50
    QCOMPARE(items[1].color, QColor(0x00, 0x00, 0xFF));
    QCOMPARE(g.window->RChart1().chart()->series().size(), 2);
    // A display that cannot be read gives no sample.
    g.counter.setText(QString());
    g.window->Timer1Timer();
    QCOMPARE(items.size(), 2);
}

void TestTfGraph::barColours_data() {
    QTest::addColumn<qint64>("increase");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("50 yellow") << qint64(50) << QColor(0xFF, 0xFF, 0x00);
    QTest::newRow("100 yellow") << qint64(100) << QColor(0xFF, 0xFF, 0x00);
    QTest::newRow("150 green") << qint64(150) << QColor(0x00, 0x80, 0x00);
    QTest::newRow("1000 lime") << qint64(1000) << QColor(0x00, 0xFF, 0x00);
    QTest::newRow("20000 red") << qint64(20000) << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("counter reset: red") << qint64(-5) << QColor(0xFF, 0x00, 0x00);
}

void TestTfGraph::barColours() {
    QFETCH(qint64, increase);
    QFETCH(QColor, fill);
    Graph g;
    g.sample(0);
    g.sample(increase); // drawn in line mode
    QTest::mouseClick(g.child<QToolButton>("SpeedButton3"), Qt::LeftButton);
    QCOMPARE(g.child<QToolButton>("SpeedButton3")->text(), QStringLiteral("Bar"));
    g.sample(increase);
    const QList<GraphPlot::Item>& items = g.window->plot().items();
    QCOMPARE(items[0].kind, GraphPlot::Item::Line);
    QCOMPARE(items[1].kind, GraphPlot::Item::Bar);
    QCOMPARE(items[1].fill, fill);
    QCOMPARE(items[1].color, QColor(0x80, 0x00, 0x80));
    QCOMPARE(items[1].fromX, 6 - 1.3);
    QCOMPARE(items[1].toX, 6 + 1.3);
    QCOMPARE(items[1].y, double(increase));
}

void TestTfGraph::rangeMovesAfterTenSamples() {
    Graph g;
    g.sample(10);
    for (int i = 1; i <= 9; ++i)
        g.sample(10);
    QCOMPARE(g.window->plot().position(), 27.0);
    QCOMPARE(g.timeAxis()->min(), 0.0);
    QCOMPARE(g.timeAxis()->max(), 30.0);
    g.sample(10); // p = 30
    QCOMPARE(g.timeAxis()->min(), 3.0);
    QCOMPARE(g.timeAxis()->max(), 33.0);
    g.sample(10);
    QCOMPARE(g.timeAxis()->min(), 6.0);
    QCOMPARE(g.timeAxis()->max(), 36.0);
    QCOMPARE(g.valueAxis()->property("min").toDouble(), 0.0);
    QCOMPARE(g.valueAxis()->property("max").toDouble(), 100.0);
}

void TestTfGraph::scaleFitsTheValuesInView_data() {
    QTest::addColumn<bool>("bars");
    QTest::addColumn<QList<qint64>>("increases");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("lines 20..80") << false << QList<qint64>{20, 20, 50, 80, 20, 50} << 20.0 << 90.0;
    QTest::newRow("lines all 0") << false << QList<qint64>{0, 0, 0, 0, 0, 0} << -1.0 << 5.0;
    QTest::newRow("bars reach 0") << true << QList<qint64>{20, 20, 50, 80, 20, 50} << -1.0 << 90.0;
    QTest::newRow("above 5000") << false << QList<qint64>{20, 20, 9000, 80, 20, 50} << 20.0
                                << 5000.0;
}

void TestTfGraph::scaleFitsTheValuesInView() {
    QFETCH(bool, bars);
    QFETCH(QList<qint64>, increases);
    QFETCH(double, low);
    QFETCH(double, high);
    Graph g;
    if (bars)
        QTest::mouseClick(g.child<QToolButton>("SpeedButton3"), Qt::LeftButton);
    g.sample(0);
    for (qint64 d : increases)
        g.sample(d);
    QTest::mouseClick(g.child<QPushButton>("Button2"), Qt::LeftButton);
    // Nothing changes until the next sample.
    QCOMPARE(g.valueAxis()->property("max").toDouble(), 100.0);
    g.sample(increases.last());
    QCOMPARE(g.valueAxis()->property("min").toDouble(), low);
    QCOMPARE(g.valueAxis()->property("max").toDouble(), high);
    QVERIFY(!g.window->plot().scaleRequest);
}

void TestTfGraph::buttons() {
    Graph g;
    auto* pan = g.child<QToolButton>("SpeedButton1");
    auto* linear = g.child<QToolButton>("SpeedButton2");
    QCOMPARE(pan->text(), QStringLiteral("Pan"));
    QTest::mouseClick(pan, Qt::LeftButton);
    QCOMPARE(pan->text(), QStringLiteral("Zoom"));
    QCOMPARE(g.window->RChart1().rubberBand(), QChartView::RectangleRubberBand);
    QTest::mouseClick(pan, Qt::LeftButton);
    QCOMPARE(pan->text(), QStringLiteral("Pan"));

    QCOMPARE(linear->text(), QStringLiteral("Linear"));
    QTest::mouseClick(linear, Qt::LeftButton);
    QCOMPARE(linear->text(), QStringLiteral("Log"));
    auto* log = qobject_cast<QLogValueAxis*>(g.valueAxis());
    QVERIFY(log);
    QCOMPARE(log->min(), 0.2);
    QCOMPARE(log->max(), 1000.0);
    QTest::mouseClick(linear, Qt::LeftButton);
    QCOMPARE(linear->text(), QStringLiteral("Linear"));
    auto* back = qobject_cast<QValueAxis*>(g.valueAxis());
    QVERIFY(back);
    QCOMPARE(back->min(), 0.2);
    QCOMPARE(back->max(), 1000.0);

    QTest::mouseClick(g.child<QPushButton>("Button1"), Qt::LeftButton);
    QVERIFY(!g.window->isVisible());
}

void TestTfGraph::historyIsBounded() {
    Graph g;
    g.sample(1);
    for (int i = 0; i < 400; ++i)
        g.sample(i % 7);
    const int kept = int(500 / GraphPlot::kStep);
    QVERIFY(g.window->plot().items().size() <= kept);
    QCOMPARE(g.window->plot().items().size(), g.window->plot().samples().size());
    QCOMPARE(g.window->RChart1().chart()->series().size(), g.window->plot().items().size());
    QCOMPARE(g.window->plot().items().last().x, 1200.0);
}

void TestTfGraph::exportsCsvAndPng() {
    Graph g;
    QTemporaryDir dir;
    g.sample(0);
    g.sample(50);
    g.sample(150);
    g.sample(7);
    const QString csv = dir.filePath(QStringLiteral("graph.csv"));
    g.dialogs.queueFile(csv);
    QTest::mouseClick(g.child<QPushButton>("b_SaveCsv"), Qt::LeftButton);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 5); // header, three samples, the end of the last line
    QCOMPARE(lines[0], QByteArray("time,value\r"));
    const QList<qint64> expected{50, 150, 7};
    for (int i = 0; i < 3; ++i) {
        const QList<QByteArray> fields = lines[i + 1].trimmed().split(',');
        QCOMPARE(fields.size(), 2);
        QVERIFY(QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODate).isValid());
        QCOMPARE(fields[1].toLongLong(), expected[i]);
    }
    QCOMPARE(g.dialogs.fileDialogs().last().request.defaultSuffix, QStringLiteral("csv"));

    const QString png = dir.filePath(QStringLiteral("graph.png"));
    g.dialogs.queueFile(png);
    QTest::mouseClick(g.child<QPushButton>("b_SavePng"), Qt::LeftButton);
    QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 0);
    // Cancelled: nothing written, nothing said.
    QTest::mouseClick(g.child<QPushButton>("b_SaveCsv"), Qt::LeftButton);
    QVERIFY(g.dialogs.messages().isEmpty());
}

void TestTfGraph::dropOpensGraphsAndSelectionClosesThem() {
    WindowFixture w;
    vtx::RecordingDialogs dialogs;
    CounterGraphs graphs(w.view, dialogs);
    w.window.show();
    QLabel* image = w.view.counters.Image2;
    const auto dragEnter = [&](QMimeData& data) {
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(image, &enter);
        return enter.isAccepted();
    };
    QMimeData text;
    text.setText(QStringLiteral("0005"));
    QVERIFY(!dragEnter(text));
    QMimeData counter;
    counter.setData(QLatin1String(CounterGraphs::kMimeType), "lbCounter5");
    QVERIFY(dragEnter(counter));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(dragEnter(counter));
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &counter, Qt::LeftButton, {});
        QCoreApplication::sendEvent(image, &drop);
    }
    const QList<Tf_Graph*> open = graphs.openGraphs();
    QCOMPARE(open.size(), 2);
    QVERIFY(open[0] != open[1]);
    for (Tf_Graph* graph : open) {
        QCOMPARE(graph->counterName(), QStringLiteral("lbCounter5"));
        QVERIFY(graph->isVisible());
        QVERIFY(graph->Timer1().isActive());
    }
    QPointer<Tf_Graph> first = open[0];
    graphs.closeAll();
    QVERIFY(graphs.openGraphs().isEmpty());
    QTRY_VERIFY(first.isNull());
}

QTEST_MAIN(TestTfGraph)
#include "tst_tf_graph.moc"
