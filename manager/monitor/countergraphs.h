#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class CounterDisplays;
class UnitSession;
class QLabel;
class QMimeData;
class Tf_Graph;
struct MainView;
namespace vtx {
class Dialogs;
}

// Dragging a counter display of the "Traffic" page onto the graph icon opens a graph window
// for it; several may be open at once. Selecting a unit, a discovery and multiple
// configuration close them all. A graph's title names its counter and the unit.
class CounterGraphs : public QObject {
    Q_OBJECT

public:
    static constexpr char kMimeType[] = "application/x-vtx-counter";

    // Makes the counter displays draggable and the graph icon a drop target. `displays` tell
    // the graphs when each display was polled. Every reference must outlive this.
    CounterGraphs(const MainView& view, const UnitSession& unit, const CounterDisplays& displays,
                  vtx::Dialogs& dialogs, QObject* parent = nullptr);

    // "Graph: WLAN Tx Packets of 10.77.1.4, increase per 3 s": the caption beside the display,
    // after its group's title.
    static QString graphTitle(const QLabel& counter, const QString& unitAddress);

    // Whether a drag carries a counter display (Image2DragOver).
    static bool Image2DragOver(const QMimeData* data);
    // Opens a graph of the display named in the drop; null when it names none.
    Tf_Graph* Image2DragDrop(const QMimeData* data);
    Tf_Graph* openGraph(QLabel& counter);
    void closeAll();
    QList<Tf_Graph*> openGraphs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* counterNamed(const QString& name) const;
    void startDrag(QLabel& counter);

    const MainView& m_view;
    const UnitSession& m_unit;
    const CounterDisplays& m_displays;
    vtx::Dialogs& m_dialogs;
    QList<QLabel*> m_counters;
    QList<QPointer<Tf_Graph>> m_graphs;
    QPoint m_pressedAt;
};
