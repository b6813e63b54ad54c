#pragma once

#include "manager/main/viewlogic/namedcontrols.h"

#include <QMultiHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

class QPushButton;

// Change marks of the main window's parameter controls and their input rules. Apply writes only
// the controls marked here. A control is marked by the user's own edits (typing, choosing an
// item, clicking), never by a program filling it, and not at all while a unit is being read.
// Marking enables ButtonApply when the current unit's access level allows writing (or in
// multiple configuration); the mark is set even when Apply stays off.
//
// The constructor hooks every tracked control of `root` (the main window); the tracker must
// not outlive the window.
class ChangeTracker : public QObject {
    Q_OBJECT

public:
    // What the tracker reads from the window; all three are required.
    struct Context {
        std::function<bool()> loading;    // a unit is being read
        std::function<int()> accessLevel; // of the current unit: 0 User, 1 Installer, 2 Technician
        std::function<int()> windowMode;  // 0 unit configuration, 1 multiple configuration
    };

    ChangeTracker(QWidget& root, Context context, QObject* parent = nullptr);

    // 1 when the control of that object name changed since the last clear, else 0.
    int mark(const QString& controlName) const { return m_marked.contains(controlName) ? 1 : 0; }
    QStringList markedControls() const;
    void clearMarks() { m_marked.clear(); }

    // The common rule, for a change the user made to `control`.
    void markChanged(QWidget* control);

    const NamedControls& controls() const { return m_controls; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using EventHandler = std::function<bool(QEvent*)>; // true: the event is consumed

    void markChanged(QWidget* control, bool applyWhateverLevel);
    void hookControls();
    void hookLabelFocus(const char* comboName);
    void onEvent(QWidget* control, EventHandler handler);

    NamedControls m_controls;
    Context m_context;
    QPushButton* m_apply = nullptr;
    QSet<QString> m_marked;
    QMultiHash<const QObject*, EventHandler> m_eventHandlers;
};
