// Counter graphs: the increase plotted as lines or coloured bars, scaled to 3 s by the polls'
// times, the view following the newest samples, "Scale", the value axis (the logarithmic one
// without messages), the bounded history, the exports, and opening graphs by dropping counters
// on the graph icon.
#include "manager/session/unitsession.h"
#include "manager/monitor/counterdisplays.h"
#include "manager/monitor/countergraphs.h"
#include "manager/monitor/tf_graph.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "windowfixture.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

namespace {

// One graph window over a stand-alone counter label, with its timer stopped so each test drives
// the samples itself through sample() or Timer1Timer().
struct Graph {
    QLabel counter{QStringLiteral("1000")};
    vtx::RecordingDialogs dialogs;
    // When the display was polled, as the counter displays tell it (none: never).
    std::optional<qint64> polledAt;
    // Declared after counter, dialogs and polledAt, which the constructor hands to Tf_Graph.
    // Members are built in declaration order, so those must exist before window is made.
    Tf_Graph* window;
    qint64 value = 1000;

    // The callback reads polledAt through this at every sample, so a test can change the poll time
    // between samples without rebuilding the window.
    Graph() : window(new Tf_Graph(counter, dialogs, [this] { return polledAt; })) {
        counter.setObjectName(QStringLiteral("lbCounter5"));
        // With delete-on-close off, closing the window only hides it, as Button1 does in
        // buttons(), and the destructor's delete stays the only place it is freed.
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
        // The first vertical axis is a QValueAxis or a QLogValueAxis, so callers read min and max
        // as properties instead of casting.
        return window->RChart1().chart()->axes(Qt::Vertical).value(0);
    }
    QValueAxis* timeAxis() const {
        return qobject_cast<QValueAxis*>(window->RChart1().chart()->axes(Qt::Horizontal).value(0));
    }
    QList<QAbstractSeries*> series() const { return window->RChart1().chart()->series(); }
};

// The lowest and highest value of a drawn line or bar.
std::pair<double, double> valueSpan(QAbstractSeries* series) {
    QList<QPointF> points;
    if (auto* line = qobject_cast<QLineSeries*>(series))
        points = line->points();
    // An area series is one bar. Its upper and lower edges together give the span, so a bar
    // standing on zero spans 0 to its height.
    if (auto* bar = qobject_cast<QAreaSeries*>(series))
        points = bar->upperSeries()->points() + bar->lowerSeries()->points();
    // With no points, value(0) returns a default point, so the span comes out as (0, 0).
    double low = points.value(0).y(), high = low;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    return {low, high};
}

// Every message Qt prints while it lives.
struct MessageCatcher {
    // Static because qInstallMessageHandler takes a plain function, which has no object to write
    // into. The constructor clears whatever an earlier catcher left.
    static inline QStringList caught;
    QtMessageHandler previous;
    MessageCatcher() : previous(qInstallMessageHandler(catchIt)) { caught.clear(); }
    // Putting back the handler that was active before limits catching to the catcher's scope.
    ~MessageCatcher() { qInstallMessageHandler(previous); }
    static void catchIt(QtMsgType, const QMessageLogContext&, const QString& text) {
        caught << text;
    }
};

} // namespace

class TestTfGraph : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test slot. Resetting the shared sample count makes every test
    // start its x positions from 0.
    void init() { GraphPlot::resetSharedSampleCount(); }
    void plotsTheIncrease();
    void steadyCounterIsFlat_data();
    void steadyCounterIsFlat();
    void barsStandOnZero();
    void logAxisLeavesOutZerosSilently();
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
    // Three samples give two items, 3 apart on x. The first starts at the origin, the second runs
    // flat at 50 from x 3 to 6, and each item is drawn as its own chart series.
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

// The displays change every 2 s, the graph samples every 3 s: each sample covers one poll or
// two, and the polls' own times scale it to 3 s.
void TestTfGraph::steadyCounterIsFlat_data() {
    QTest::addColumn<int>("pollMs");
    QTest::addColumn<int>("perPoll");
    QTest::addColumn<int>("sampleAfterPollMs");
    QTest::addColumn<qint64>("perSample");
    QTest::newRow("42 per 2 s") << 2000 << 42 << 500 << qint64(63);
    QTest::newRow("42 per 2 s, sampled just before a poll") << 2000 << 42 << 1990 << qint64(63);
    QTest::newRow("50 per 3 s") << 3000 << 50 << 100 << qint64(50);
}

void TestTfGraph::steadyCounterIsFlat() {
    QFETCH(int, pollMs);
    QFETCH(int, perPoll);
    QFETCH(int, sampleAfterPollMs);
    QFETCH(qint64, perSample);
    Graph g;
    const qint64 sampleMs = vtx::scaledInterval(Tf_Graph::kSampleMs);
    // What the display shows at `t` ms: the last poll's value and time.
    const auto showAt = [&](qint64 t) {
        const qint64 polls = t / pollMs;
        g.counter.setText(QString::number(1000 + polls * perPoll));
        g.polledAt = polls * pollMs;
    };
    // Samples every 3 s; the first starts the plot.
    for (int i = 0; i <= 12; ++i) {
        // First row, with 3 s samples: t = 500 shows 0 polls; t = 3500 shows 1 poll at 2000; t =
        // 6500 shows 3 polls at 6000. So 84 over 4000 ms scales to 63 per 3 s, and the next
        // sample's 42 over 2000 ms also gives 63.
        showAt(sampleAfterPollMs + i * sampleMs);
        g.window->Timer1Timer();
    }
    const QList<GraphPlot::Item>& items = g.window->plot().items();
    QCOMPARE(items.size(), 12);
    for (const GraphPlot::Item& item : items)
        QCOMPARE(qint64(item.y), perSample);
    QCOMPARE(items.last().fromY, double(perSample));
    // Without polls (the main window stopped polling) the increase is 0.
    g.window->Timer1Timer();
    QCOMPARE(items.last().y, 0.0);
}

void TestTfGraph::barsStandOnZero() {
    Graph g;
    // SpeedButton3 switches new samples to bars. After the start sample, the increases 20, 0 and
    // 80 give three bars.
    QTest::mouseClick(g.child<QToolButton>("SpeedButton3"), Qt::LeftButton);
    g.sample(0);
    for (qint64 d : {20, 0, 80})
        g.sample(d);
    const QList<QAbstractSeries*> bars = g.series();
    QCOMPARE(bars.size(), 3);
    // Every bar's span starts at 0, so on the linear axis even the bar for 0 is present.
    QCOMPARE(valueSpan(bars[0]), std::make_pair(0.0, 20.0));
    QCOMPARE(valueSpan(bars[1]), std::make_pair(0.0, 0.0));
    QCOMPARE(valueSpan(bars[2]), std::make_pair(0.0, 80.0));
    // On the logarithmic axis the bars reach below its bottom; 0 has no bar.
    QTest::mouseClick(g.child<QToolButton>("SpeedButton2"), Qt::LeftButton);
    const QList<QAbstractSeries*> logBars = g.series();
    // Only two series remain, so the bar for 0 is removed rather than drawn empty.
    QCOMPARE(logBars.size(), 2);
    const double bottom = g.valueAxis()->property("min").toDouble();
    QCOMPARE(valueSpan(logBars[0]).second, 20.0);
    QCOMPARE(valueSpan(logBars[1]).second, 80.0);
    for (QAbstractSeries* bar : logBars) {
        QVERIFY(valueSpan(bar).first > 0);
        QVERIFY(valueSpan(bar).first < bottom);
    }
}

// Qt Charts prints "Logarithms of zero and negative values are undefined." for every point of
// 0 or less on a logarithmic axis, at every repaint.
void TestTfGraph::logAxisLeavesOutZerosSilently() {
    Graph g;
    // A real size lets the later grab paint every series, and painting is when Qt Charts prints
    // its messages.
    g.window->resize(560, 360);
    // Catching starts here. The sequence mixes lines and bars, zero and negative increases, the
    // log axis, and Scale followed by a sample, so it passes through each path that could hand the
    // axis a value of 0 or less.
    MessageCatcher messages;
    g.sample(0);
    for (qint64 d : {0, 30, 0, -5, 40})
        g.sample(d); // lines
    QTest::mouseClick(g.child<QToolButton>("SpeedButton3"), Qt::LeftButton);
    for (qint64 d : {0, 50})
        g.sample(d); // bars
    QTest::mouseClick(g.child<QToolButton>("SpeedButton2"), Qt::LeftButton);
    QVERIFY(qobject_cast<QLogValueAxis*>(g.valueAxis()));
    for (qint64 d : {0, 60, -1})
        g.sample(d);
    QTest::mouseClick(g.child<QPushButton>("Button2"), Qt::LeftButton); // "Scale"
    g.sample(0);
    g.window->RChart1().grab(); // paints every series
    // On failure the caught text is printed, so the offending message shows in the test log.
    QVERIFY2(messages.caught.isEmpty(), qPrintable(messages.caught.join(QLatin1Char('\n'))));
    // Drawn: the bars of 50 and 60; every line here touches 0 or less. The scaled range starts
    // above 0.
    for (QAbstractSeries* series : g.series())
        QVERIFY(valueSpan(series).first > 0);
    QCOMPARE(g.series().size(), 2);
    QVERIFY(g.valueAxis()->property("min").toDouble() > 0);
    // Back to the linear axis, everything is drawn again.
    QTest::mouseClick(g.child<QToolButton>("SpeedButton2"), Qt::LeftButton);
    // The log axis only leaves series out of the chart; the items stay, and the linear axis draws
    // one series per item again.
    QCOMPARE(g.series().size(), g.window->plot().items().size());
}

void TestTfGraph::barColours_data() {
    QTest::addColumn<qint64>("increase");
    QTest::addColumn<QColor>("fill");
    // The rows bracket the colour bands: 100 still counts as yellow, and a negative increase gets
    // the same red as the largest band.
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
    // Switching to bars affects only later samples; the item already drawn stays a line.
    QTest::mouseClick(g.child<QToolButton>("SpeedButton3"), Qt::LeftButton);
    QCOMPARE(g.child<QToolButton>("SpeedButton3")->text(), QStringLiteral("Bar"));
    g.sample(increase);
    const QList<GraphPlot::Item>& items = g.window->plot().items();
    QCOMPARE(items[0].kind, GraphPlot::Item::Line);
    QCOMPARE(items[1].kind, GraphPlot::Item::Bar);
    QCOMPARE(items[1].fill, fill);
    QCOMPARE(items[1].color, QColor(0x80, 0x00, 0x80));
    // A bar is 2.6 wide, centred on its sample's x of 6, with a purple outline whatever its fill.
    QCOMPARE(items[1].fromX, 6 - 1.3);
    QCOMPARE(items[1].toX, 6 + 1.3);
    QCOMPARE(items[1].y, double(increase));
}

void TestTfGraph::rangeMovesAfterTenSamples() {
    Graph g;
    g.sample(10);
    for (int i = 1; i <= 9; ++i)
        g.sample(10);
    // After ten samples, nine items are drawn with the newest ending at 27, and the 30-wide time
    // window still starts at 0.
    QCOMPARE(g.window->plot().position(), 27.0);
    QCOMPARE(g.timeAxis()->min(), 0.0);
    QCOMPARE(g.timeAxis()->max(), 30.0);
    // Once the newest sample reaches 30, the window follows it at the same width: 3..33, then
    // 6..36.
    g.sample(10); // p = 30
    QCOMPARE(g.timeAxis()->min(), 3.0);
    QCOMPARE(g.timeAxis()->max(), 33.0);
    g.sample(10);
    QCOMPARE(g.timeAxis()->min(), 6.0);
    QCOMPARE(g.timeAxis()->max(), 36.0);
    // Scrolling moves only the time axis; the value axis keeps its starting range of 0..100.
    QCOMPARE(g.valueAxis()->property("min").toDouble(), 0.0);
    QCOMPARE(g.valueAxis()->property("max").toDouble(), 100.0);
}

void TestTfGraph::scaleFitsTheValuesInView_data() {
    QTest::addColumn<bool>("bars");
    QTest::addColumn<QList<qint64>>("increases");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // Expected ranges after Scale: the top lies above the highest value (80 gives 90) and is
    // capped at 5000 (the 9000 row). The bottom drops to -1 when the values in view reach 0, as
    // they do with all zeros or with bars standing on zero.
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
    // Button2 is Scale. It only sets scaleRequest, which the next sample applies and then clears.
    QTest::mouseClick(g.child<QPushButton>("Button2"), Qt::LeftButton);
    // Nothing changes until the next sample.
    QCOMPARE(g.valueAxis()->property("max").toDouble(), 100.0);
    // Repeating the last increase keeps the values in view the same, so the expected range still
    // holds.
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
    // Toggling between linear and logarithmic builds an axis of the other type but keeps the
    // range: 0.2..1000 both ways.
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
    // The history holds at most 500 units of x, kStep apart. After 400 items the oldest must have
    // been dropped, while items, samples and series stay equal in number.
    const int kept = int(500 / GraphPlot::kStep);
    QVERIFY(g.window->plot().items().size() <= kept);
    QCOMPARE(g.window->plot().items().size(), g.window->plot().samples().size());
    QCOMPARE(g.window->RChart1().chart()->series().size(), g.window->plot().items().size());
    // x keeps counting from the first sample: 400 items, 3 apart, end at 1200 even though the
    // early ones are gone.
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
    // queueFile sets the path that the next file dialog returns.
    g.dialogs.queueFile(csv);
    QTest::mouseClick(g.child<QPushButton>("b_SaveCsv"), Qt::LeftButton);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 5); // header, three samples, the end of the last line
    // Lines end in CR LF, so splitting on LF leaves the CR on each line and an empty piece after
    // the last one.
    QCOMPARE(lines[0], QByteArray("time,value\r"));
    // The start sample is not exported. The three rows hold the increases 50, 150 and 7, each with
    // an ISO date-time.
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
    UnitSession unit;
    // Selecting an access point gives the graph titles their unit address.
    unit.beginSelection(QStringLiteral("10.77.5.1"), QStringLiteral("public"),
                        mib::UnitKind::AccessPoint);
    CounterDisplays displays(w.view.counters);
    CounterGraphs graphs(w.view, unit, displays, dialogs);
    w.window.show();
    QLabel* image = w.view.counters.Image2;
    const auto dragEnter = [&](QMimeData& data) {
        // The drop target decides by MIME data alone: plain text is refused, and the counter type
        // carries the name of the display to graph.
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
    // Each pass sends a drag-enter before the drop, as a real drag does. Dropping the same counter
    // twice opens two separate windows.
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
        QCOMPARE(graph->windowTitle(),
                 QStringLiteral("Graph: WLAN Tx Packets of 10.77.5.1, increase per 3 s"));
        QVERIFY(graph->isVisible());
        // Unlike the fixture's window, graphs opened by a drop start sampling at once.
        QVERIFY(graph->Timer1().isActive());
    }
    QPointer<Tf_Graph> first = open[0];
    // closeAll empties the list at once, but the windows may be deleted only after events are
    // processed, so a guarded pointer is polled with QTRY_VERIFY.
    graphs.closeAll();
    QVERIFY(graphs.openGraphs().isEmpty());
    QTRY_VERIFY(first.isNull());
}

QTEST_MAIN(TestTfGraph)
#include "tst_tf_graph.moc"
