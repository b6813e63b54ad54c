// Units that answer badly cannot mislead the window. The main window reads a scripted unit inside
// the private test network; each row breaks the unit's answers one way and compares what the
// unit received (requests per batch) and what the window shows: the unit's own values, or
// "Invalid response from host." with a read-only view, or the give-up message; never another
// unit's values, never junk in an editable control. After every row the unit answers soundly
// again and the next selection must read it.
#include "hostileunit.h"
#include "snmpwire.h"
#include "spoofedflood.h"

#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/views/clicksuppression.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTestEventLoop>

#include <functional>
#include <memory>

using hostile::Batch;
using hostile::Script;

namespace {

constexpr double kTimeScale = 0.1;
constexpr int kDeadlineMs = 60000;
// How long the unit and the window must stay without news before a row's outcome is read.
constexpr int kQuietMs = 300;

// Waits as the program's own event loop does: the thread sleeps in the event dispatcher between
// events (QTest::qWait only polls, so work that waits for the dispatcher to block would not run).
bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTestEventLoop::instance().enterLoopMSecs(10);
    }
    return true;
}

void runFor(int ms) {
    QTestEventLoop::instance().enterLoopMSecs(ms);
}

const QString kIdleCaption = QStringLiteral("TamlinCONFIG Veyra ");

// What hostile-network.json gives each unit, as the window shows it.
struct Shown {
    QString address, mac, ip, firmware, location;
};
const Shown kUnit{"10.77.0.40", "00-20-A6-0D-00-40", "10.77.0.40", "Version: 5.1.3", "Hostile 40"};
// The other unit: any of its values on screen fails the truth checks; its address is named in
// the caption of a read that took its answers.
const QString kOtherAddress = QStringLiteral("10.77.0.41");
const QByteArray kForgedMac = QByteArray::fromHex("0020a60d6666");

// Parameter controls that a read-only view disables and an editable one enables.
constexpr const char* kParameterControls[] = {"EditLocation", "EditIp1", "EditESSID",
                                              "ComboMaxBitRate", "TrapTable"};

enum class Shows {
    Truth,    // the unit's own values, editable, no message
    Invalid,  // "Invalid response from host.", read-only, nothing but the unit's own values
    NoAnswer, // "Could not get responce from device.", the view empty and read-only
};
enum class Trigger {
    Select,            // the faulty read is a selection of the unit
    Forge,             // no selection: one forged answer reaches batch #1's port
    SelectDuringFlood, // the selection starts while spoofed discovery answers pour in
};
enum class Then {
    AfterQuiet, // the next selection waits until the unit has sent everything
    AtOnce,     // the next selection starts while late answers are still on their way
};

// Requests per batch: #1, #2, #3, trap communities.
using Counts = QList<int>;

struct Window;
class Verdict;
// What a row shows instead of the unit's own text in a control.
using ShownInstead = QList<std::pair<const char*, QString>>;
// A row's own checks of the window after the hostile read.
using RowCheck = std::function<void(Verdict&, Window&)>;

struct Row {
    Script script;
    Trigger trigger = Trigger::Select;
    Shows shows = Shows::Truth;
    Counts least, most;
    Then then = Then::AfterQuiet;
    double timeScale = kTimeScale;
    ShownInstead shownInstead = {};
    RowCheck check = {};
};

// The bounds of a sound read: every batch at least once, never more than the read's own
// repeats allow (batch #1 16 cycles, the others 4 sends).
const Counts kSoundLeast{1, 1, 1, 1};
const Counts kSoundMost{16, 4, 4, 4};

class Verdict {
public:
    void expect(bool ok, const QString& what) {
        if (!ok)
            m_problems << m_phase + QStringLiteral(": ") + what;
    }
    void setPhase(const QString& phase) { m_phase = phase; }
    const QStringList& problems() const { return m_problems; }

private:
    QString m_phase;
    QStringList m_problems;
};

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// Counts the times a control was disabled: a selection disables the unit grid while it runs.
class DisableCount : public QObject {
public:
    explicit DisableCount(QWidget* watched) : m_watched(watched) {
        m_watched->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == m_watched && event->type() == QEvent::EnabledChange &&
            !m_watched->isEnabled())
            ++m_count;
        return false;
    }

private:
    QWidget* m_watched;
    int m_count = 0;
};

struct Window {
    vtx::RecordingDialogs dialogs;
    TMainSnmpManagerForm form{dialogs, [](int) {}, {}};
    quint16 discoveryPort = 0;
    QList<int> firstBatchSent;
    // The window's smallest size after a sound read: a unit's text must not widen it.
    QSize soundMinimum;

    Window() {
        form.components().SnmpPlus1.OnConnect = [this](TSnmpPlus*, const QString&, quint16 port,
                                                       quint16) { discoveryPort = port; };
        // The reader leaves this event alone: what the library reports sent of batch #1.
        form.components().SnmpPlusGetreadParams.OnSend = [this](TSnmpPlus*, int id) {
            firstBatchSent << id;
        };
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { form.hide(); }

    // Shown with a page in front on which nothing is polled, so that the unit receives only
    // the reads.
    bool show() {
        QSignalSpy finished(&form.startup(), &StartupSequence::startupFinished);
        form.show();
        if (!finished.wait(kDeadlineMs))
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
    QString text(const char* name) const {
        return control<QObject>(name)->property("text").toString();
    }
    UnitGrid* grid() const { return control<UnitGrid>("AliGrid"); }

    void listUnit(const QString& address, const QString& type) {
        form.units().model().AddOrRefreshUnit(address, type, QString(), MonitorState::Monitored,
                                              false);
    }

    // A click on the unit's row of the displayed grid, as the user makes it. A unit added to the
    // sorted list ignores clicks for a moment: the user clicks after it, or after 2 s when new
    // units keep it up (clickBlocked() tells).
    bool select(const QString& address) {
        m_selectionsBefore = m_gridDisabled.count();
        UnitGrid* g = grid();
        for (int row = 0; row < g->model()->rowCount(); ++row) {
            if (g->cellText(row, 0) != address)
                continue;
            m_clickBlocked = !runUntil([this] { return !form.colClick().isSuppressing(); }, 2000);
            const QModelIndex index = g->model()->index(row, 0);
            g->scrollTo(index);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
            return true;
        }
        return false;
    }
    bool clickBlocked() const { return m_clickBlocked; }

    // The last select() started a selection, and the controls it disabled are back.
    bool selectionOver() const {
        return m_gridDisabled.count() > m_selectionsBefore && control("AliGrid")->isEnabled() &&
               control("b_refresh")->isEnabled();
    }

private:
    DisableCount m_gridDisabled{grid()};
    int m_selectionsBefore = 0;
    bool m_clickBlocked = false;
};

// Waits until the unit has nothing left to send and neither side said anything for a while.
bool waitQuiet(const hostile::HostileUnit& unit, const Window& w) {
    QDeadlineTimer deadline(kDeadlineMs);
    qsizetype requests = -1;
    qsizetype messages = -1;
    while (!deadline.hasExpired()) {
        const qsizetype nowRequests = unit.requests().size();
        const qsizetype nowMessages = w.dialogs.messages().size();
        if (unit.idle() && nowRequests == requests && nowMessages == messages)
            return true;
        requests = nowRequests;
        messages = nowMessages;
        runFor(kQuietMs);
    }
    return false;
}

// Requests per batch from log position `from` on, within bounds; a miss lists the batch's
// request identifiers with the gaps between them.
void checkCounts(Verdict& v, const hostile::HostileUnit& unit, qsizetype from, const Counts& least,
                 const Counts& most) {
    const QList<hostile::LoggedRequest> log = unit.requests();
    for (int b = 0; b < 4; ++b) {
        QStringList seen;
        std::optional<std::chrono::steady_clock::time_point> previous;
        for (qsizetype i = from; i < log.size(); ++i) {
            if (log[i].batch != Batch(b))
                continue;
            const qint64 gap =
                previous
                    ? std::chrono::duration_cast<std::chrono::milliseconds>(log[i].at - *previous)
                          .count()
                    : 0;
            seen << QStringLiteral("%1+%2ms").arg(log[i].requestId).arg(gap);
            previous = log[i].at;
        }
        const int n = int(seen.size());
        v.expect(n >= least[b] && n <= most[b],
                 QStringLiteral("batch %1 asked %2 times, expected %3..%4 (%5)")
                     .arg(QLatin1String(hostile::batchName(Batch(b))))
                     .arg(n)
                     .arg(least[b])
                     .arg(most[b])
                     .arg(seen.join(u' ')));
    }
}

// Every batch #1 request the library reported sent reached the unit (inside one host).
void checkDelivered(Verdict& v, const hostile::HostileUnit& unit, qsizetype from,
                    const QList<int>& sent) {
    QList<int> received;
    const QList<hostile::LoggedRequest> log = unit.requests();
    for (qsizetype i = from; i < log.size(); ++i)
        if (log[i].batch == Batch::First)
            received << log[i].requestId;
    QStringList lost;
    for (int id : sent)
        if (!received.contains(id))
            lost << QString::number(id);
    v.expect(lost.isEmpty(),
             QStringLiteral("batch #1 requests sent but never received: ") + lost.join(u' '));
}

// What the window shows after a read: checked against `shows`, for messages from `messagesFrom`.
void checkWindow(Verdict& v, const Window& w, Shows shows, qsizetype messagesFrom,
                 const ShownInstead& shownInstead = {}) {
    QStringList messages;
    for (qsizetype i = messagesFrom; i < w.dialogs.messages().size(); ++i)
        messages << w.dialogs.messages()[i].text;
    const QString title = w.form.windowTitle();
    const QString unitCaption = QStringLiteral("TamlinCONFIG Veyra , Unit: ") + kUnit.address;
    const std::pair<const char*, QString> keys[] = {
        {"EditMac", kUnit.mac},
        {"EditIp1", kUnit.ip},
        {"FirmwareStaticText", kUnit.firmware},
        {"EditLocation", kUnit.location},
    };

    v.expect(!title.contains(kOtherAddress), QStringLiteral("title ") + quoted(title));
    v.expect(w.dialogs.modals().isEmpty(),
             QStringLiteral("modal windows ") + w.dialogs.modals().join(u", "));
    for (const auto& [name, own] : keys) {
        QString truth = own;
        for (const auto& [instead, text] : shownInstead)
            if (qstrcmp(instead, name) == 0)
                truth = text;
        const QString shown = w.text(name);
        const bool ok = shows == Shows::Truth      ? shown == truth
                        : shows == Shows::NoAnswer ? shown.isEmpty()
                                                   : shown.isEmpty() || shown == truth;
        v.expect(ok, QLatin1String(name) + QStringLiteral(" shows ") + quoted(shown));
    }
    bool anyEnabled = false, allEnabled = true;
    for (const char* name : kParameterControls) {
        anyEnabled = anyEnabled || w.control(name)->isEnabled();
        allEnabled = allEnabled && w.control(name)->isEnabled();
    }

    switch (shows) {
    case Shows::Truth:
        v.expect(messages.isEmpty(), QStringLiteral("messages ") + messages.join(u" | "));
        v.expect(title == unitCaption, QStringLiteral("title ") + quoted(title));
        v.expect(allEnabled, QStringLiteral("the view is not editable"));
        break;
    case Shows::Invalid:
        v.expect(!messages.isEmpty() && messages.size() <= 3 &&
                     messages.count(QStringLiteral("Invalid response from host.")) ==
                         messages.size(),
                 QStringLiteral("messages ") + messages.join(u" | "));
        v.expect(title == kIdleCaption || title == unitCaption,
                 QStringLiteral("title ") + quoted(title));
        v.expect(!anyEnabled, QStringLiteral("parameter controls are editable"));
        v.expect(w.control("ButtonReset")->isEnabled(), QStringLiteral("ButtonReset disabled"));
        break;
    case Shows::NoAnswer:
        v.expect(messages == QStringList{"Could not get responce from device."},
                 QStringLiteral("messages ") + messages.join(u" | "));
        v.expect(title == kIdleCaption, QStringLiteral("title ") + quoted(title));
        v.expect(!anyEnabled, QStringLiteral("parameter controls are editable"));
        break;
    }
}

// One spoofed identification answer to the request `requestId`: a unit that does not exist,
// listed as a station (its location changes with every answer).
QByteArray spoofedAnswer(int n, int requestId) {
    return hostile::encodeResponse(
        "writers", requestId, 0, 0,
        {{"1.3.6.1.2.1.1.2.0", vtxsim::Value::oid("1.3.6.1.4.1.4242.4.3")},
         {"1.3.6.1.2.1.1.6.0", vtxsim::Value::octets("Spoof " + QByteArray::number(n))}});
}

} // namespace

Q_DECLARE_METATYPE(Row)

class TestHostileUnits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void hostileUnitCannotMisleadTheWindow_data();
    void hostileUnitCannotMisleadTheWindow();

private:
    // Selects the unit, waits until the selection is over and the unit went quiet, and checks
    // what it received and what the window shows.
    void readSoundly(Verdict& v, Window& w);

    std::unique_ptr<hostile::HostileUnit> m_unit;
    QTemporaryDir m_workDir;
    QString m_previousDir;
};

void TestHostileUnits::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    // Files the window may write stay in a directory of the test's own.
    QVERIFY(m_workDir.isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_workDir.path()));
    QFile network(QStringLiteral(VTX_HOSTILE_NETWORK));
    QVERIFY(network.open(QIODevice::ReadOnly));
    m_unit = std::make_unique<hostile::HostileUnit>(network.readAll());
    QVERIFY2(m_unit->start(), qPrintable(m_unit->error()));
}

void TestHostileUnits::cleanupTestCase() {
    m_unit.reset();
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
}

void TestHostileUnits::cleanup() {
    vtx::setTimeScale(kTimeScale);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void TestHostileUnits::readSoundly(Verdict& v, Window& w) {
    m_unit->setScript({});
    const qsizetype mark = m_unit->requests().size();
    const qsizetype messages = w.dialogs.messages().size();
    v.expect(w.select(kUnit.address), QStringLiteral("the unit is not listed"));
    v.expect(runUntil([&] { return w.selectionOver(); }, kDeadlineMs),
             QStringLiteral("no selection started and ended"));
    v.expect(waitQuiet(*m_unit, w), QStringLiteral("the unit never went quiet"));
    checkCounts(v, *m_unit, mark, kSoundLeast, kSoundMost);
    checkWindow(v, w, Shows::Truth, messages);
    if (!w.soundMinimum.isValid())
        w.soundMinimum = w.form.minimumSizeHint();
}

void TestHostileUnits::hostileUnitCannotMisleadTheWindow_data() {
    QTest::addColumn<Row>("row");
    using From = Script::From;
    using Names = Script::Names;
    const Counts none{0, 0, 0, 0};
    const Counts givenUp{16, 0, 0, 0};
    const Counts invalidLeast{1, 0, 0, 0};
    const Counts invalidMost = kSoundMost;
    const Counts noTrapCommunities{16, 4, 4, 0};
    // Well after the give-up (16 cycles, 6.4 s), however slow the cycles run.
    constexpr int late = int(12000 * kTimeScale);
    auto script = [](auto change) {
        Script s;
        change(s);
        return s;
    };
    auto rightsAre = [&](const vtxsim::Value& v) {
        return script([v](Script& s) { s.overrides = {{"sysCurrentRights", v}}; });
    };

    QTest::newRow("sound unit") << Row{{}, Trigger::Select, Shows::Truth, kSoundLeast, kSoundMost};
    QTest::newRow("answers from another unit's address")
        << Row{script([](Script& s) { s.from = From::OtherUnit; }), Trigger::Select,
               Shows::NoAnswer, givenUp, givenUp};
    QTest::newRow("answers from another source port")
        << Row{script([](Script& s) { s.from = From::OtherPort; }), Trigger::Select,
               Shows::NoAnswer, givenUp, givenUp};
    QTest::newRow("answers with an earlier read's identifiers")
        << Row{script([](Script& s) { s.staleIds = true; }), Trigger::Select, Shows::NoAnswer,
               givenUp, givenUp};
    QTest::newRow("one forged answer to batch #1's port")
        << Row{{}, Trigger::Forge, Shows::Truth, none, none};
    QTest::newRow("every answer 5 times")
        << Row{script([](Script& s) { s.copies = 5; }), Trigger::Select, Shows::Truth, kSoundLeast,
               kSoundMost};
    QTest::newRow("every answer 10 times")
        << Row{script([](Script& s) { s.copies = 10; }), Trigger::Select, Shows::Truth, kSoundLeast,
               kSoundMost};
    QTest::newRow("answers 12 s late") << Row{script([](Script& s) { s.delayMs = late; }),
                                              Trigger::Select, Shows::NoAnswer, givenUp, givenUp};
    QTest::newRow("answers 12 s late, selected again at once")
        << Row{script([](Script& s) { s.delayMs = late; }),
               Trigger::Select,
               Shows::NoAnswer,
               givenUp,
               givenUp,
               Then::AtOnce};
    QTest::newRow("two names changed places")
        << Row{script([](Script& s) {
                   s.names = Names::Swapped;
                   s.position = 9;
               }),
               Trigger::Select, Shows::Invalid, invalidLeast, invalidMost};
    QTest::newRow("names shifted by one")
        << Row{script([](Script& s) { s.names = Names::Shifted; }), Trigger::Select, Shows::Invalid,
               invalidLeast, invalidMost};
    QTest::newRow("wrong type after the first binding")
        << Row{script([](Script& s) { s.wrongTypeAt = 1; }), Trigger::Select, Shows::Invalid,
               invalidLeast, invalidMost};
    QTest::newRow("IpAddress where the firmware text belongs")
        << Row{script([](Script& s) {
                   s.overrides = {{"vtxFirmwareVersion", vtxsim::Value::ip("65.66.67.68")}};
               }),
               Trigger::Select, Shows::Invalid, invalidLeast, invalidMost};
    QTest::newRow("one value per answer")
        << Row{script([](Script& s) { s.maxBindings = 1; }), Trigger::Select, Shows::Invalid,
               invalidLeast, invalidMost};
    QTest::newRow("access level INTEGER -2^31")
        << Row{rightsAre(vtxsim::Value::integer(-2147483648LL)), Trigger::Select, Shows::Invalid,
               invalidLeast, noTrapCommunities};
    QTest::newRow("access level INTEGER 2^32-1")
        << Row{rightsAre(vtxsim::Value::integer(4294967295LL)), Trigger::Select, Shows::Invalid,
               invalidLeast, noTrapCommunities};
    QTest::newRow("access level Counter 2^32-1")
        << Row{rightsAre(vtxsim::Value{vtxsim::Counter, 4294967295LL, {}}), Trigger::Select,
               Shows::Invalid, invalidLeast, noTrapCommunities};
    // Strange values: a unit's text is one line, a long one is elided, an error status or a
    // type other than the table's is no answer, a number outside the items selects none.
    QTest::newRow("firmware text with a line break and a bell")
        << Row{script([](Script& s) {
                   s.overrides = {{"vtxFirmwareVersion",
                                   vtxsim::Value::octets("Version: 5.1.3\r\nStatus: factory\a")}};
               }),
               Trigger::Select,
               Shows::Truth,
               kSoundLeast,
               kSoundMost,
               Then::AfterQuiet,
               kTimeScale,
               {{"FirmwareStaticText", QStringLiteral("Version: 5.1.3\u240D\u240AStatus: "
                                                      "factory\u2407")}}};
    QTest::newRow("system name of 8000 characters") << Row{
        script([](Script& s) {
            s.overrides = {
                {"vtxSystemName", vtxsim::Value::octets("Unit " + QByteArray(7995, 'W'))}};
        }),
        Trigger::Select,
        Shows::Truth,
        kSoundLeast,
        kSoundMost,
        Then::AfterQuiet,
        kTimeScale,
        {},
        [](Verdict& v, Window& w) {
            const QString whole = QStringLiteral("Unit ") + QString(7995, u'W');
            auto* name = w.control<QLabel>("StaticTextSysName");
            auto* pages = w.form.view().main.PageControl1;
            QWidget* before = pages->currentWidget();
            pages->setCurrentWidget(w.control("TabSheet6"));
            runFor(50);
            const int room = name->contentsRect().width();
            v.expect(name->text() != whole && name->text().endsWith(QChar(0x2026)) &&
                         name->fontMetrics().horizontalAdvance(name->text()) <= room,
                     QStringLiteral("the name is not elided to %1 px: %2 characters")
                         .arg(room)
                         .arg(name->text().size()));
            v.expect(name->toolTip() == whole, QStringLiteral("the tooltip is not the name"));
            v.expect(w.form.minimumSizeHint().width() <= w.soundMinimum.width(),
                     QStringLiteral("the window needs %1 px, a sound unit %2")
                         .arg(w.form.minimumSizeHint().width())
                         .arg(w.soundMinimum.width()));
            pages->setCurrentWidget(before);
        }};
    QTest::newRow("batch #1 with error status 5 and its values")
        << Row{script([](Script& s) { s.errorStatus = 5; }), Trigger::Select, Shows::Invalid,
               invalidLeast, invalidMost};
    QTest::newRow("trap communities with error status 2")
        << Row{script([](Script& s) {
                   s.errorStatus = 2;
                   s.errorIn = Batch::TrapCommunities;
               }),
               Trigger::Select, Shows::Invalid, kSoundLeast, kSoundMost};
    QTest::newRow("bit rate as a Gauge")
        << Row{script([](Script& s) {
                   s.overrides = {{"vtxMaxRate", vtxsim::Value{vtxsim::Gauge, 3, {}}}};
               }),
               Trigger::Select, Shows::Invalid, invalidLeast, invalidMost};
    QTest::newRow("bit rate 9 and load sharing 7, outside their items")
        << Row{script([](Script& s) {
                   s.overrides = {{"vtxMaxRate", vtxsim::Value::integer(9)},
                                  {"vtxWIXSupport", vtxsim::Value::integer(7)}};
               }),
               Trigger::Select,
               Shows::Truth,
               kSoundLeast,
               kSoundMost,
               Then::AfterQuiet,
               kTimeScale,
               {},
               [](Verdict& v, Window& w) {
                   for (const char* name : {"ComboMaxBitRate", "ComboBoxLoadSharing"}) {
                       const auto* combo = w.control<QComboBox>(name);
                       v.expect(combo->currentIndex() == -1, QLatin1String(name) +
                                                                 QStringLiteral(" shows ") +
                                                                 quoted(combo->currentText()));
                   }
               }};
    // At real speed: the read must go out and be answered while the flood runs.
    QTest::newRow("4000 spoofed discovery answers at 400/s")
        << Row{{},           Trigger::SelectDuringFlood, Shows::Truth, kSoundLeast,
               {2, 4, 4, 4}, Then::AfterQuiet,           1.0};
}

void TestHostileUnits::hostileUnitCannotMisleadTheWindow() {
    QFETCH(Row, row);
    vtx::setTimeScale(row.timeScale);
    hostile::HostileUnit& unit = *m_unit;
    unit.setScript({});
    Window w;
    QVERIFY(w.show());
    w.listUnit(kUnit.address, QStringLiteral("(AP)"));
    // The write community: a sound read leaves the view editable.
    w.control<QLineEdit>("EditCommunity")->setText(QStringLiteral("writers"));
    Verdict v;

    // A sound read first: the identifiers an old answer carries, the view a forged one would
    // change.
    v.setPhase(QStringLiteral("first read"));
    readSoundly(v, w);

    v.setPhase(QStringLiteral("hostile unit"));
    unit.setScript(row.script);
    const qsizetype mark = unit.requests().size();
    const qsizetype messages = w.dialogs.messages().size();
    const qsizetype sentMark = w.firstBatchSent.size();
    hostile::SpoofedFlood flood;
    switch (row.trigger) {
    case Trigger::Forge: {
        qint32 lastId = 0;
        for (const hostile::LoggedRequest& r : unit.requests())
            if (r.batch == Batch::First)
                lastId = r.requestId;
        QVERIFY(unit.forgeFirstBatchAnswer(lastId + 100000,
                                           {{"vtxMacAddress", vtxsim::Value::octets(kForgedMac)},
                                            {"sysLocation", vtxsim::Value::octets("Forged")}}));
        break;
    }
    case Trigger::SelectDuringFlood: {
        // 400 spoofed units, each answering 10 times: after the first second no new unit
        // arrives, and the unit grid takes clicks again (a new unit blocks them for a moment).
        constexpr int kAnswers = 4000, kPerSecond = 400, kSources = 400;
        QVERIFY(w.discoveryPort != 0);
        // A discovery first: answers to its broadcasts are taken in until the next one, so the
        // flood is handled, not dropped. It forgets the unit, which answers no broadcast.
        LocalDiscovery& discovery = w.form.units().discovery();
        w.control<QAbstractButton>("b_GetIPs")->click();
        QVERIFY(runUntil([&] { return !discovery.isRunning(); }, kDeadlineMs));
        const int broadcastId = discovery.identifyAndResetRequestId() - 1;
        w.listUnit(kUnit.address, QStringLiteral("(AP)"));
        QVERIFY(flood.start(*vtxsim::parseIpv4("10.77.0.1"), w.discoveryPort,
                            *vtxsim::parseIpv4("10.77.100.0"), kSources, kAnswers, kPerSecond,
                            [broadcastId](int n) { return spoofedAnswer(n, broadcastId); }));
        QVERIFY(runUntil([&] { return flood.sent() >= kSources; }, kDeadlineMs));
        // The test's thread is the window's: it gets here only when the window lets it.
        const auto clicked = std::chrono::steady_clock::now();
        const auto ms = [clicked](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(t - clicked).count();
        };
        v.expect(!flood.done(), QStringLiteral("the window was busy until the flood was over "
                                               "(it ended %1 ms before the click)")
                                    .arg(-ms(flood.endedAt())));
        v.expect(w.select(kUnit.address), QStringLiteral("the unit is not listed"));
        v.expect(!w.clickBlocked(),
                 QStringLiteral("new units kept the unit grid ignoring clicks for 2 s"));
        const bool over = runUntil([&] { return w.selectionOver(); }, kDeadlineMs);
        if (over && flood.done() && ms(flood.endedAt()) > 0) {
            const QList<hostile::LoggedRequest> log = unit.requests();
            v.expect(false, QStringLiteral("the read ended only after the flood: its first "
                                           "request came %1 ms after the click, the flood "
                                           "ended %2 ms after it")
                                .arg(log.size() > mark ? ms(log[mark].at) : -1)
                                .arg(ms(flood.endedAt())));
        }
        v.expect(over, QStringLiteral("no selection started and ended"));
        // Not dropped unseen: the window listed the spoofed units.
        v.expect(w.form.units().model().count() > kSources / 2,
                 QStringLiteral("the window listed only %1 units")
                     .arg(w.form.units().model().count()));
        break;
    }
    case Trigger::Select:
        v.expect(w.select(kUnit.address), QStringLiteral("the unit is not listed"));
        v.expect(runUntil([&] { return w.selectionOver(); }, kDeadlineMs),
                 QStringLiteral("no selection started and ended"));
        break;
    }
    if (row.then == Then::AfterQuiet)
        v.expect(waitQuiet(unit, w), QStringLiteral("the unit never went quiet"));
    checkCounts(v, unit, mark, row.least, row.most);
    checkDelivered(v, unit, mark, w.firstBatchSent.mid(sentMark));
    checkWindow(v, w, row.shows, messages, row.shownInstead);
    if (row.check)
        row.check(v, w);

    // The unit answers soundly again: the next selection reads it, whatever is still on its way.
    flood.stop();
    v.setPhase(QStringLiteral("next read"));
    readSoundly(v, w);

    for (const QString& problem : v.problems())
        qInfo("%s", qPrintable(problem));
    QVERIFY2(v.problems().isEmpty(), qPrintable(v.problems().join(u"; ")));
}

QTEST_MAIN(TestHostileUnits)
#include "tst_hostileunits.moc"
