/*
 * Looks up the view's controls by object name. get records each unknown name once in the missing
 * list and returns null, so every setter skips that name. The plain setters go through QObject
 * properties, so they serve widgets and menu actions alike. The label and page setters work only
 * on widgets. They pair a control with the labels whose buddy it is, or a page with the tab widget
 * or stacked widget that holds it.
 */
#include "manager/main/viewlogic/namedcontrols.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

QList<QLabel*> NamedControls::labelsOf(const QWidget* control) const {
    // Buddies are set in the view files and never change, so one pass is enough.
    if (!m_labelsKnown) {
        // The first call scans every QLabel under the root and groups the labels by buddy. Later
        // calls only read the hash, so a label made or given a buddy afterwards is not seen.
        for (QLabel* label : m_root.findChildren<QLabel*>()) {
            if (const QWidget* buddy = label->buddy())
                m_labels[buddy].append(label);
        }
        m_labelsKnown = true;
    }
    // A control with no caption label, or a null control, gets an empty list.
    return m_labels.value(control);
}

// Through the properties, which widgets and menu items both have.
void NamedControls::setProperty(const char* name, const char* property,
                                const QVariant& value) const {
    // A name the view lacks gives null here, so nothing is set.
    if (QObject* control = get<QObject>(name))
        control->setProperty(property, value);
}

void NamedControls::setVisible(Names names, bool on) const {
    for (const char* name : names)
        setProperty(name, "visible", on);
}

void NamedControls::setEnabled(Names names, bool on) const {
    for (const char* name : names)
        setProperty(name, "enabled", on);
}

void NamedControls::setText(const char* name, const QString& text) const {
    setProperty(name, "text", text);
}

void NamedControls::setHint(const char* name, const QString& hint) const {
    setProperty(name, "toolTip", hint);
}

void NamedControls::setVisibleWithLabel(Names names, bool on) const {
    for (const char* name : names) {
        // A missing name is skipped; its labels are never looked up.
        QWidget* control = get(name);
        if (!control)
            continue;
        control->setVisible(on);
        for (QLabel* label : labelsOf(control))
            label->setVisible(on);
    }
}

void NamedControls::setPageVisible(Names pages, bool on) const {
    for (const char* name : pages) {
        QWidget* page = get(name);
        // A null page gives a null tab widget, so a missing name changes no tab.
        if (QTabWidget* tabs = tabWidgetOf(page))
            tabs->setTabVisible(tabs->indexOf(page), on);
    }
}

void NamedControls::bringToFront(const char* page) const {
    QWidget* widget = get(page);
    if (QTabWidget* tabs = tabWidgetOf(widget)) {
        tabs->setCurrentWidget(widget);
        return;
    }
    // A page outside any tab widget is tried as a page of a stacked widget that is its direct
    // parent. A null widget skips this step.
    if (auto* stack = widget ? qobject_cast<QStackedWidget*>(widget->parentWidget()) : nullptr)
        stack->setCurrentWidget(widget);
}

QTabWidget* NamedControls::tabWidgetOf(const QWidget* page) {
    // A page sits in the tab widget's internal stack, so the tab widget is a few levels up.
    for (QWidget* up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            return tabs->indexOf(const_cast<QWidget*>(page)) >= 0 ? tabs : nullptr;
    }
    return nullptr;
}

void NamedControls::noteMissing(const char* name) const {
    const QString text = QString::fromLatin1(name);
    // Each unknown name is warned about and listed only once, however often it is used.
    if (!m_missing.contains(text)) {
        qWarning("view has no control named %s", name);
        m_missing.append(text);
    }
}
