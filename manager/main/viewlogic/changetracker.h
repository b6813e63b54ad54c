#pragma once

#include <QMultiHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

class QPushButton;
struct MainState;
struct MainView;

// Change marks of the main window's parameter controls and their input rules. Apply writes only
// the controls marked here. A control is marked by the user's own edits (typing, choosing an
// item, clicking), never by a program filling it, and not at all while a unit is being read.
// Marking enables ButtonApply when the current unit's access level allows writing (or in
// multiple configuration); the mark is set even when Apply stays off.
//
// The constructor hooks every tracked control of `view`; the tracker must not outlive the
// window.
class ChangeTracker : public QObject {
    Q_OBJECT

public:
    // Reads the window's mode, whether a unit is being read and the current unit's access
    // level from `state`. `view` and `state` must outlive this object.
    ChangeTracker(const MainView& view, const MainState& state, QObject* parent = nullptr);

    // 1 when the control changed since the last clear, else 0.
    int mark(const QWidget* control) const { return m_marked.contains(control) ? 1 : 0; }
    // The same by the control's object name, as the apply table names them.
    int mark(const QString& controlName) const;
    // Object names of the marked controls, sorted.
    QStringList markedControls() const;
    void clearMarks() { m_marked.clear(); }

    // The common rule, for a change the user made to `control`.
    void markChanged(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using EventHandler = std::function<bool(QEvent*)>; // true: the event is consumed

    void markChanged(QWidget* control, bool applyWhateverLevel);
    void hookControls(const MainView& view);
    void onEvent(QWidget* control, EventHandler handler);

    const MainState& m_state;
    QPushButton* m_apply;
    QSet<const QWidget*> m_marked;
    QMultiHash<const QObject*, EventHandler> m_eventHandlers;
};
