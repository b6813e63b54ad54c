/*
 * Samples a counter shown in a QLabel every kSampleMs, turns the rise between readings into items
 * of m_plot, and draws each item as a Qt Charts series in a dialog. m_series runs parallel to
 * m_plot.items(), with one entry per item, and holds null where the log axis cannot draw an item;
 * Timer1Timer keeps the two aligned as the plot adds and drops items. Axis ranges flow both ways:
 * syncRanges pushes m_plot's ranges to the axes under m_syncing, while zoom and pan on the axes
 * write back into m_plot. The buttons switch between pan and zoom, linear and log, and bar and
 * graph, ask for rescaling, close the dialog, and save the chart as PNG or the samples as CSV.
 */
#include "manager/monitor/tf_graph.h"

#include "manager/platform/dialogs.h"
#include "manager/platform/timesource.h"
#include "ui_tf_graph.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QSaveFile>
#include <QValueAxis>

namespace {

// The range the log axis uses when log is turned on, and whenever the plot's range has no positive
// low or no high above the low.
constexpr double kLogLow = 0.2;
constexpr double kLogHigh = 1000;
// Where bars stand on the logarithmic axis: far below anything it shows.
constexpr double kLogBarBase = 1e-6;

} // namespace

// Keeps a pointer to the counter label and its object name, the dialog service, and an optional
// source of times for readings.
Tf_Graph::Tf_Graph(QLabel& counter, vtx::Dialogs& dialogs, PollTime pollTime, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tf_Graph>()), m_counter(&counter),
      m_counterName(counter.objectName()), m_dialogs(dialogs), m_pollTime(std::move(pollTime)) {
    ui->setupUi(this);
    // Closing, as Button1 does, also destroys the dialog.
    setAttribute(Qt::WA_DeleteOnClose);

    m_chart = new QChart();
    m_chart->legend()->hide();
    m_axisX = new QValueAxis(m_chart);
    m_axisX->setGridLinePen(QPen(Qt::gray, 1, Qt::DotLine));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("RChart1"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->viewport()->installEventFilter(this);
    ui->lay_Chart->addWidget(m_view);
    // Must come after the X axis is in the chart: it makes the first Y axis, and rebuildSeries
    // attaches every series to both axes.
    setValueAxis(false);
    // Zoom and pan change the axis; the new range is kept in m_plot unless it is syncRanges that
    // is setting it.
    connect(m_axisX, &QValueAxis::rangeChanged, this, [this](qreal low, qreal high) {
        if (!m_syncing) {
            m_plot.xLow = low;
            m_plot.xHigh = high;
        }
    });
    syncRanges();

    // FormCreate.
    vtx::setScaledInterval(m_timer, kSampleMs);
    connect(&m_timer, &QTimer::timeout, this, &Tf_Graph::Timer1Timer);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &Tf_Graph::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &Tf_Graph::SpeedButton2Click);
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &Tf_Graph::SpeedButton3Click);
    connect(ui->Button2, &QPushButton::clicked, this, &Tf_Graph::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &Tf_Graph::Button1Click);
    connect(ui->b_SavePng, &QPushButton::clicked, this, &Tf_Graph::savePng);
    connect(ui->b_SaveCsv, &QPushButton::clicked, this, &Tf_Graph::saveCsv);
}

Tf_Graph::~Tf_Graph() = default;

void Tf_Graph::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show sets the baseline and starts the timer; later shows leave the running
    // count alone.
    if (m_shown)
        return;
    m_shown = true;
    // Counted from the display as it stands when the window opens (0 when unreadable).
    m_previous = readCounter().value_or(CounterReading{});
    m_timer.start();
}

// Gives no reading when there is no label or its text is not a whole number, e.g. "1,234" or an
// empty text; the time comes from m_pollTime when one was given.
std::optional<CounterReading> Tf_Graph::readCounter() const {
    if (!m_counter)
        return std::nullopt;
    bool ok = false;
    const qint64 value = m_counter->text().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return CounterReading{value, m_pollTime ? m_pollTime() : std::nullopt};
}

void Tf_Graph::Timer1Timer() {
    // A display that cannot be read gives no sample; the next one measures from the last.
    const std::optional<CounterReading> now = readCounter();
    if (!now)
        return;
    // Items shown plus items dropped only grows when the plot adds one: 100 shown and 5 dropped is
    // 105, and if a sample makes it 100 and 6, the total of 106 is larger, so the newest item gets
    // a series.
    const int before = int(m_plot.items().size()) + m_plot.removed();
    m_plot.plot(increaseOver(m_previous, *now, vtx::scaledInterval(kSampleMs)),
                QDateTime::currentDateTime());
    m_previous = *now;
    if (int(m_plot.items().size()) + m_plot.removed() > before)
        addSeries(m_plot.items().last());
    // When the plot drops its oldest items, the same number of entries leave the front of
    // m_series, nulls included, so entry i stays the series of item i.
    while (m_series.size() > m_plot.items().size()) {
        if (QAbstractSeries* oldest = m_series.takeFirst()) {
            m_chart->removeSeries(oldest);
            delete oldest;
        }
    }
    syncRanges();
}

bool Tf_Graph::logarithmic() const {
    return qobject_cast<QLogValueAxis*>(m_axisY) != nullptr;
}

QAbstractSeries* Tf_Graph::makeSeries(const GraphPlot::Item& item) const {
    const bool log = logarithmic();
    // Values at or below 0 cannot stand on a log axis; the caller still stores the null so
    // positions keep matching the items.
    if (log && item.y <= 0)
        return nullptr;
    if (item.kind == GraphPlot::Item::Line) {
        if (log && item.fromY <= 0)
            return nullptr;
        auto* line = new QLineSeries();
        line->append(item.fromX, item.fromY);
        line->append(item.x, item.y);
        line->setPen(QPen(item.color, 1.5));
        return line;
    }
    // A bar is the area between its top and its base.
    const double base = log ? kLogBarBase : item.fromY;
    auto* top = new QLineSeries();
    top->append(item.fromX, item.y);
    top->append(item.toX, item.y);
    auto* bottom = new QLineSeries();
    bottom->append(item.fromX, base);
    bottom->append(item.toX, base);
    auto* bar = new QAreaSeries(top, bottom);
    bar->setPen(QPen(item.color, 1));
    bar->setBrush(item.fill);
    return bar;
}

void Tf_Graph::addSeries(const GraphPlot::Item& item) {
    QAbstractSeries* series = makeSeries(item);
    // Appended before the null check so that m_series keeps one entry per item.
    m_series.append(series);
    if (!series)
        return;
    m_chart->addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
}

// Every series is made again because the axis type decides whether an item is drawn at all and
// where a bar's base lies.
void Tf_Graph::rebuildSeries() {
    for (QAbstractSeries* series : std::as_const(m_series)) {
        if (series) {
            m_chart->removeSeries(series);
            delete series;
        }
    }
    m_series.clear();
    for (const GraphPlot::Item& item : m_plot.items())
        addSeries(item);
}

// m_syncing makes the rangeChanged handlers ignore what is set here, so forced log values never
// reach m_plot: a plot range of -1 to 0.1 shows as 0.2 to 1000, while m_plot keeps -1 and 0.1.
void Tf_Graph::syncRanges() {
    m_syncing = true;
    m_axisX->setRange(m_plot.xLow, m_plot.xHigh);
    double low = m_plot.yLow;
    double high = m_plot.yHigh;
    // "Scale" may ask for a range from -1: the logarithmic axis starts above 0.
    if (logarithmic() && low <= 0)
        low = kLogLow;
    if (logarithmic() && high <= low)
        high = kLogHigh;
    m_axisY->setRange(low, high);
    m_syncing = false;
}

// The new axis is made before the old one is removed and deleted; on the first call m_axisY is
// still null.
void Tf_Graph::setValueAxis(bool logarithmic) {
    QAbstractAxis* axis = nullptr;
    if (logarithmic) {
        auto* log = new QLogValueAxis(m_chart);
        log->setLabelFormat(QStringLiteral("%.1f"));
        log->setMinorTickCount(-1);
        axis = log;
    } else {
        auto* linear = new QValueAxis(m_chart);
        linear->setLabelFormat(QStringLiteral("%.0f"));
        axis = linear;
    }
    axis->setGridLinePen(QPen(Qt::gray, 1, Qt::DotLine));
    if (m_axisY) {
        m_chart->removeAxis(m_axisY);
        delete m_axisY;
    }
    m_axisY = axis;
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // What each item looks like depends on the axis.
    rebuildSeries();
    const auto follow = [this](qreal low, qreal high) {
        if (!m_syncing) {
            m_plot.yLow = low;
            m_plot.yHigh = high;
        }
    };
    // Linear and log axes each declare their own rangeChanged, so the handler is connected on
    // whichever type is found.
    if (auto* linear = qobject_cast<QValueAxis*>(m_axisY))
        connect(linear, &QValueAxis::rangeChanged, this, follow);
    else if (auto* log = qobject_cast<QLogValueAxis*>(m_axisY))
        connect(log, &QLogValueAxis::rangeChanged, this, follow);
}

// Acts only while SpeedButton1 is unchecked; a press is recorded and passed on, while a move with
// the left button scrolls the chart by the distance since the last event and is consumed.
bool Tf_Graph::eventFilter(QObject* watched, QEvent* event) {
    // Pan mode: dragging with the left button moves the view.
    if (watched == m_view->viewport() && !ui->SpeedButton1->isChecked()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_panFrom = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove &&
                   (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_chart->scroll(m_panFrom.x() - at.x(), at.y() - m_panFrom.y());
            m_panFrom = at;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_Graph::SpeedButton1Click() {
    const bool zoom = ui->SpeedButton1->isChecked();
    ui->SpeedButton1->setText(zoom ? QStringLiteral("Zoom") : QStringLiteral("Pan"));
    m_view->setRubberBand(zoom ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
}

// Turning log on first puts m_plot's Y range at 0.2 to 1000, so the new axis starts there; turning
// it off keeps whatever range m_plot holds.
void Tf_Graph::SpeedButton2Click() {
    const bool log = ui->SpeedButton2->isChecked();
    ui->SpeedButton2->setText(log ? QStringLiteral("Log") : QStringLiteral("Linear"));
    if (log) {
        m_plot.yLow = kLogLow;
        m_plot.yHigh = kLogHigh;
    }
    setValueAxis(log);
    syncRanges();
}

void Tf_Graph::SpeedButton3Click() {
    // Only the flag changes here; no series is rebuilt.
    m_plot.barMode = ui->SpeedButton3->isChecked();
    ui->SpeedButton3->setText(m_plot.barMode ? QStringLiteral("Bar") : QStringLiteral("Graph"));
}

void Tf_Graph::Button2Click() {
    // Only raises the request in m_plot; nothing on the chart changes here.
    m_plot.scaleRequest = true;
}

void Tf_Graph::Button1Click() {
    close();
}

// One row per sample, with CRLF line ends, e.g. "2026-12-12T14:03:27,42".
QByteArray Tf_Graph::csv() const {
    QByteArray out = "time,value\r\n";
    for (const GraphPlot::Sample& s : m_plot.samples())
        out += s.time.toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(s.value) + "\r\n";
    return out;
}

// Filters take the form "description|pattern"; an empty path means nothing was chosen, and both
// callers stop there.
QString Tf_Graph::chooseSaveFile(const QString& title, const QString& filter,
                                 const QString& suffix) const {
    vtx::FileDialogRequest request;
    request.mode = vtx::FileDialogRequest::Save;
    request.title = title;
    request.filter = filter;
    request.defaultSuffix = suffix;
    return m_dialogs.fileDialog(request);
}

void Tf_Graph::savePng() {
    const QString path = chooseSaveFile(QStringLiteral("Save as PNG"),
                                        QStringLiteral("PNG picture|*.png"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    // Saves what the chart view shows now, as an image of the widget.
    if (!m_view->grab().save(path, "PNG"))
        m_dialogs.error(QStringLiteral("Could not write ") + path);
}

void Tf_Graph::saveCsv() {
    const QString path = chooseSaveFile(QStringLiteral("Save as CSV"),
                                        QStringLiteral("CSV file|*.csv"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
    // existing file as it was and gives one error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv()) < 0 || !file.commit())
        m_dialogs.error(QStringLiteral("Could not write ") + path);
}
