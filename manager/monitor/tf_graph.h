#pragma once

#include "manager/monitor/counterrate.h"
#include "manager/monitor/graphplot.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QLabel;
class QValueAxis;
namespace Ui {
class Tf_Graph;
}
namespace vtx {
class Dialogs;
}

// A running graph of one counter display of the "Counters" page: every three seconds it reads
// the display again and plots by how much the counter grew in three seconds, as a line or as
// bars standing on 0. It sends nothing to the unit. Object name "f_Graph".
//
// On the logarithmic value axis, what has no logarithm (a sample of 0 or less, a line to or
// from one) is left out, and bars stand on the bottom of the axis.
class Tf_Graph : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSampleMs = 3000;
    // When the poll that set the display's text was answered (see CounterDisplays::polledAt).
    using PollTime = std::function<std::optional<qint64>()>;

    // `counter` is the display watched; `dialogs` asks where exports go. Both must outlive
    // the window or be gone with it (the display is watched through a guarded pointer).
    // Without `pollTime` each sample is the plain difference of two readings.
    Tf_Graph(QLabel& counter, vtx::Dialogs& dialogs, PollTime pollTime = {},
             QWidget* parent = nullptr);
    ~Tf_Graph() override;

    const QString& counterName() const { return m_counterName; }
    const GraphPlot& plot() const { return m_plot; }
    QChartView& RChart1() const { return *m_view; }
    QTimer& Timer1() { return m_timer; }

    void Timer1Timer();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Button2Click();
    void Button1Click();
    void savePng();
    void saveCsv();

    // The samples as CSV: a header and "time,value" per sample, CR LF line ends.
    QByteArray csv() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The platform's save dialog; empty when cancelled.
    QString chooseSaveFile(const QString& title, const QString& filter,
                           const QString& suffix) const;
    // The counter now; nullopt when the display cannot be read.
    std::optional<CounterReading> readCounter() const;
    // The item as drawn on the current value axis; null where it cannot be drawn there.
    QAbstractSeries* makeSeries(const GraphPlot::Item& item) const;
    void addSeries(const GraphPlot::Item& item);
    void rebuildSeries();
    bool logarithmic() const;
    void syncRanges();
    void setValueAxis(bool logarithmic);

    std::unique_ptr<Ui::Tf_Graph> ui;
    QPointer<QLabel> m_counter;
    QString m_counterName;
    vtx::Dialogs& m_dialogs;
    PollTime m_pollTime;
    GraphPlot m_plot;
    QTimer m_timer;
    CounterReading m_previous;
    bool m_shown = false;

    QChartView* m_view = nullptr;
    QChart* m_chart = nullptr;
    QValueAxis* m_axisX = nullptr;
    QAbstractAxis* m_axisY = nullptr;
    // One per plotted item, in order; null for an item the value axis cannot show.
    QList<QAbstractSeries*> m_series;
    QPoint m_panFrom;
    bool m_syncing = false;
};
