#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QLabel;
class QMimeData;
class Tf_Graph;
struct MainView;
namespace vtx {
class Dialogs;
}

// Dragging a counter display of the "Traffic" page onto the graph icon opens a graph window
// for it; several may be open at once. Selecting a unit, a discovery and multiple
// configuration close them all.
class CounterGraphs : public QObject {
    Q_OBJECT

public:
    static constexpr char kMimeType[] = "application/x-vtx-counter";

    // Makes the counter displays draggable and the graph icon a drop target.
    CounterGraphs(const MainView& view, vtx::Dialogs& dialogs, QObject* parent = nullptr);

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
    vtx::Dialogs& m_dialogs;
    QList<QLabel*> m_counters;
    QList<QPointer<Tf_Graph>> m_graphs;
    QPoint m_pressedAt;
};
