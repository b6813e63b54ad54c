// The main window with its first show done, the simulated units of reading-network.json and
// their request log: what the reading tests share. Runs inside the private test network.
#pragma once

#include "manager/main/core/mibcontrols.h"
#include "manager/main/core/widgetops.h"
#include "manager/main/reading/unitreader.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "manager/views/widgets/unitgrid.h"
#include "sim/tests/simprocess.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <set>

namespace reading {

constexpr int kDeadlineMs = 10000;

// One GetRequest a simulated unit received, from its request log.
struct LoggedGet {
    QDateTime time;
    QString community;
    QStringList oids;
};

// The number of lines in the request log so far: where the lines of what comes next start.
inline qsizetype logMark(const SimProcess& sim) {
    QList<QByteArray> lines = sim.logLines();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.size();
}

// The GetRequests `unit` received in log lines from `from` on, in order.
inline QList<LoggedGet> getsTo(const SimProcess& sim, const QString& unit, qsizetype from) {
    QList<LoggedGet> gets;
    const QList<QByteArray> lines = sim.logLines();
    for (qsizetype i = from; i < lines.size(); ++i) {
        // <time> <unit> in <sender>:<port> <community> get <request-id> <result> <oid>...
        const QList<QByteArray> f = lines[i].trimmed().split(' ');
        if (f.size() < 9 || f[1] != unit.toLatin1() || f[2] != "in" || f[5] != "get")
            continue;
        LoggedGet get{QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODateWithMs),
                      QString::fromLatin1(QByteArray::fromPercentEncoding(f[4])),
                      {}};
        for (qsizetype k = 8; k < f.size(); ++k)
            get.oids << QString::fromLatin1(f[k]);
        gets << get;
    }
    return gets;
}

// The different requests in the order they first came (a request sent again is counted once).
inline QList<QStringList> distinctRequests(const QList<LoggedGet>& gets) {
    QList<QStringList> requests;
    for (const LoggedGet& get : gets) {
        if (!requests.contains(get.oids))
            requests << get.oids;
    }
    return requests;
}

struct Fixture {
    vtx::RecordingDialogs dialogs;
    QList<int> exitCodes;
    TMainSnmpManagerForm form{dialogs, [this](int code) { exitCodes << code; }, {}};

    Fixture() = default;
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    ~Fixture() { form.hide(); }

    bool showAndWait() {
        QSignalSpy finished(&form.startup(), &StartupSequence::startupFinished);
        form.show();
        return finished.wait(kDeadlineMs);
    }
    // The same, with a page in front on which nothing is polled: a unit read then receives
    // only what the test asks of it (the counters and link quality poll on the Counters and
    // Station Status pages).
    bool showQuietAndWait() {
        if (!showAndWait())
            return false;
        form.view().main.PageControl1->setCurrentWidget(form.view().main.TabSheet5);
        return true;
    }

    template <class T = QWidget> T* control(const char* name) const {
        T* found = form.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("the main window has no control %s", name);
        return found;
    }
    UnitGrid* grid() const { return control<UnitGrid>("AliGrid"); }

    // Lists units (address, type label) as not monitored, in this order: rows 1.. of the grid.
    void listUnits(const QList<std::pair<QString, QString>>& units) {
        UnitListModel& list = form.units().model();
        const std::optional<int> sortColumn = list.sortColumn();
        list.setSortColumn(std::nullopt);
        // Known to remote scanning: a discovery keeps them.
        list.setSeedAddressTest([](const QString&) { return true; });
        for (const auto& [address, type] : units)
            list.AddOrRefreshUnit(address, type, QString(), MonitorState::NotMonitored, false);
        list.setSortColumn(sortColumn);
    }
    // The grid's row `row` (1 is the first unit), as the tests count them.
    QModelIndex gridIndex(int row, int col = 0) const {
        return grid()->model()->index(row - 1, col);
    }
    // The grid's current row, 1 for the first unit; 0 for none.
    int gridRow() const { return grid()->currentRow() + 1; }

    void setCommunity(const QString& community) {
        auto* edit = control<QLineEdit>("EditCommunity");
        edit->setText(community);
    }

    // A click on the row of the displayed grid, as the user makes it.
    void click(int row) {
        UnitGrid* g = grid();
        const QRect cell = g->visualRect(gridIndex(row));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Runs `action` and returns when the read it started has run to its end (false when none
    // did in time).
    template <class Action> bool readAfter(Action action) {
        QSignalSpy done(&form.reader(), &UnitReader::readFinished);
        action();
        return done.wait(kDeadlineMs * 3);
    }
    bool clickRow(int row) {
        return readAfter([&] { click(row); });
    }
};

// Checks one expectation "name state" on the window. States: shown, hidden (the widget's own
// flag), tab-shown, tab-hidden, enabled, disabled, checked, unchecked, text=<text>,
// item=<n> (combo box index or radio group button), count=<n> (combo items), cols=<n> (grid
// columns), front=<name> (current page of a stacked widget), cell(<col>,<row>)=<text> (grid).
inline void check(const Fixture& f, const QString& expectation) {
    const qsizetype blank = expectation.indexOf(QLatin1Char(' '));
    const QByteArray name = expectation.left(blank).toLatin1();
    const QString state = expectation.mid(blank + 1);
    QObject* object = f.control<QObject>(name.constData());
    auto* widget = qobject_cast<QWidget*>(object);
    const QByteArray what = expectation.toUtf8();
    static const QRegularExpression cellPattern(QStringLiteral("^cell\\((\\d+),(\\d+)\\)=(.*)$"));

    if (state == u"shown" || state == u"hidden") {
        QVERIFY2(widget && widget->isHidden() == (state == u"hidden"), what);
    } else if (state == u"tab-shown" || state == u"tab-hidden") {
        QTabWidget* tabs = widgetops::tabWidgetOf(widget);
        QVERIFY2(tabs, what);
        QVERIFY2(tabs->isTabVisible(tabs->indexOf(widget)) == (state == u"tab-shown"), what);
    } else if (state == u"enabled" || state == u"disabled") {
        QVERIFY2(widget && widget->isEnabled() == (state == u"enabled"), what);
    } else if (state == u"checked" || state == u"unchecked") {
        QVERIFY2(object->property("checked").toBool() == (state == u"checked"), what);
    } else if (state.startsWith(u"text=")) {
        QVERIFY2(object->property("text").toString() == state.mid(5),
                 what + " (is \"" + object->property("text").toString().toUtf8() + "\")");
    } else if (state.startsWith(u"item=")) {
        int item = -1;
        if (auto* combo = qobject_cast<QComboBox*>(object)) {
            item = combo->currentIndex();
        } else {
            const QList<QAbstractButton*> buttons = widget->findChildren<QAbstractButton*>();
            for (qsizetype i = 0; i < buttons.size(); ++i)
                if (buttons[i]->isChecked())
                    item = int(i);
        }
        QVERIFY2(item == state.mid(5).toInt(), what + " (is " + QByteArray::number(item) + ")");
    } else if (state.startsWith(u"count=")) {
        auto* combo = qobject_cast<QComboBox*>(object);
        QVERIFY2(combo && combo->count() == state.mid(6).toInt(), what);
    } else if (state.startsWith(u"cols=")) {
        auto* g = qobject_cast<StringAlignGrid*>(object);
        QVERIFY2(g && g->colCount() == state.mid(5).toInt(), what);
    } else if (state.startsWith(u"front=")) {
        auto* stack = qobject_cast<QStackedWidget*>(object);
        QVERIFY2(stack && stack->currentWidget() &&
                     stack->currentWidget()->objectName() == state.mid(6),
                 what);
    } else if (const auto m = cellPattern.match(state); m.hasMatch()) {
        auto* g = qobject_cast<StringAlignGrid*>(object);
        QVERIFY2(g, what);
        const QString cell = g->cell(m.captured(1).toInt(), m.captured(2).toInt());
        QVERIFY2(cell == m.captured(3), what + " (is \"" + cell.toUtf8() + "\")");
    } else {
        QFAIL(what);
    }
}

inline void checkAll(const Fixture& f, const QStringList& expectations) {
    for (const QString& expectation : expectations) {
        check(f, expectation);
        if (QTest::currentTestFailed())
            return;
    }
}

// Whether a control was ever enabled while it was watched.
class EnableWatch : public QObject {
public:
    explicit EnableWatch(QWidget* watched) : m_watched(watched) {
        m_watched->installEventFilter(this);
    }
    bool everEnabled() const { return m_everEnabled; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == m_watched && event->type() == QEvent::EnabledChange && m_watched->isEnabled())
            m_everEnabled = true;
        return false;
    }

private:
    QWidget* m_watched;
    bool m_everEnabled = false;
};

} // namespace reading
