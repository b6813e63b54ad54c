/*
 * Turns the counter displays into drag sources and the graph icon Image2 into a drop target, where
 * a drop opens a graph window for the dragged display. One event filter watches both. On a
 * counter, a press followed by a left-button move past the drag distance starts a drag whose data
 * names the display. On the icon, that name is checked and looked up among the watched displays.
 * Each graph gets a callback into the shared CounterDisplays for its display's poll time. Graphs
 * are tracked through guarded pointers, so windows that have been destroyed drop out of
 * openGraphs().
 */
#include "manager/monitor/countergraphs.h"

#include "manager/session/unitsession.h"
#include "manager/views/mainview.h"
#include "manager/monitor/counterdisplays.h"
#include "manager/monitor/tf_graph.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

CounterGraphs::CounterGraphs(const MainView& view, const UnitSession& unit,
                             const CounterDisplays& displays, vtx::Dialogs& dialogs,
                             QObject* parent)
    : QObject(parent), m_view(view), m_unit(unit), m_displays(displays), m_dialogs(dialogs) {
    const Ui::CountersPage& page = view.counters;
    // The fourteen displays that exist on the page, the same ones CounterDisplays maps; only these
    // can be dragged or named by a drop.
    m_counters = {page.lbCounter1,  page.lbCounter2,  page.lbCounter3,  page.lbCounter4,
                  page.lbCounter5,  page.lbCounter6,  page.lbCounter9,  page.lbCounter11,
                  page.lbCounter12, page.lbCounter14, page.lbCounter17, page.lbCounter18,
                  page.lbCounter19, page.lbCounter20};
    for (QLabel* counter : std::as_const(m_counters))
        counter->installEventFilter(this);
    // The widget must allow drops before drag events reach it; the filter then handles those
    // events itself.
    page.Image2->setAcceptDrops(true);
    page.Image2->installEventFilter(this);
}

bool CounterGraphs::Image2DragOver(const QMimeData* data) {
    return data && data->hasFormat(QLatin1String(kMimeType));
}

QLabel* CounterGraphs::counterNamed(const QString& name) const {
    for (QLabel* counter : m_counters)
        if (counter->objectName() == name)
            return counter;
    return nullptr;
}

Tf_Graph* CounterGraphs::Image2DragDrop(const QMimeData* data) {
    if (!Image2DragOver(data))
        return nullptr;
    // The name travels as Latin-1 bytes, as startDrag writes it; an unknown name opens nothing.
    QLabel* counter = counterNamed(QString::fromLatin1(data->data(QLatin1String(kMimeType))));
    return counter ? openGraph(*counter) : nullptr;
}

QString CounterGraphs::graphTitle(const QLabel& counter, const QString& unitAddress) {
    // The caption has the display as its buddy; the group says Ethernet, WLAN or rates.
    QString name;
    // Every label in the window is checked, and if several have this display as their buddy, the
    // last one found wins.
    if (const QWidget* page = counter.window()) {
        for (const QLabel* label : page->findChildren<QLabel*>())
            if (label->buddy() == &counter)
                name = label->text();
    }
    if (name.isEmpty())
        name = counter.objectName();
    // Only the nearest enclosing group box adds its title.
    for (const QWidget* up = counter.parentWidget(); up; up = up->parentWidget()) {
        if (const auto* group = qobject_cast<const QGroupBox*>(up)) {
            name = group->title() + QLatin1Char(' ') + name;
            break;
        }
    }
    return QStringLiteral("Graph: ") + name + QStringLiteral(" of ") + unitAddress +
           QStringLiteral(", increase per 3 s");
}

Tf_Graph* CounterGraphs::openGraph(QLabel& counter) {
    // A window of its own that goes with the main window.
    auto* graph = new Tf_Graph(
        counter, m_dialogs,
        [&displays = m_displays, display = &counter] { return displays.polledAt(display); },
        &m_view.window);
    // Without this flag, a widget with a parent would be drawn inside it rather than as its own
    // window.
    graph->setWindowFlag(Qt::Window);
    graph->setWindowTitle(graphTitle(counter, m_unit.address()));
    m_graphs.append(graph);
    graph->show();
    return graph;
}

QList<Tf_Graph*> CounterGraphs::openGraphs() const {
    QList<Tf_Graph*> open;
    // A null guarded pointer is a graph that has already been destroyed.
    for (const QPointer<Tf_Graph>& graph : m_graphs)
        if (graph)
            open << graph.data();
    return open;
}

void CounterGraphs::closeAll() {
    // The snapshot is taken and the list emptied first, so the closing loop works on a copy that
    // later changes to m_graphs cannot affect.
    const QList<Tf_Graph*> open = openGraphs();
    m_graphs.clear();
    for (Tf_Graph* graph : open)
        graph->close();
}

void CounterGraphs::startDrag(QLabel& counter) {
    auto* data = new QMimeData();
    data->setData(QLatin1String(kMimeType), counter.objectName().toLatin1());
    data->setText(counter.text());
    // Parented to the display so the drag object is freed with it; exec() blocks until the drag
    // ends, and copy is the only action offered.
    auto* drag = new QDrag(&counter);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

bool CounterGraphs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view.counters.Image2) {
        switch (event->type()) {
        // A drag enter event is also a drag move event, so one cast serves both. Returning true
        // keeps these events from the icon itself.
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (Image2DragOver(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The drop is accepted only when a graph window actually opened.
            if (Image2DragDrop(drop->mimeData()))
                drop->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }
    auto* counter = qobject_cast<QLabel*>(watched);
    // Events for any other object pass through untouched.
    if (!counter || !m_counters.contains(counter))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // The press point is where the distance for starting a drag is measured from.
        m_pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        // Example: with a drag distance of 10, a move 6 right and 5 down (Manhattan length 11)
        // starts the drag.
        if ((move->buttons() & Qt::LeftButton) &&
            (move->position().toPoint() - m_pressedAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            startDrag(*counter);
            return true;
        }
    }
    return false;
}
