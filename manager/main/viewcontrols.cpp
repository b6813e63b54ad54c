/*
 * Sets properties of the window's controls by object name through generic Qt properties, so a
 * widget and a menu action take the same call. Every lookup goes through find, which records a
 * missing name. A control that is not found is skipped without error, and tab pages are shown,
 * hidden or raised through the tab widget that directly holds them.
 */
#include "manager/main/viewcontrols.h"

#include <QTabWidget>

void ViewControls::setEnabled(std::initializer_list<const char*> names, bool on) const {
    for (const char* name : names)
        setProperty(name, "enabled", on);
}

void ViewControls::setVisible(std::initializer_list<const char*> names, bool on) const {
    for (const char* name : names)
        setProperty(name, "visible", on);
}

void ViewControls::setText(const char* name, const QString& text) const {
    setProperty(name, "text", text);
}

void ViewControls::setHint(const char* name, const QString& hint) const {
    setProperty(name, "toolTip", hint);
}

// Walks up the parents and stops at the first tab widget. The page must be one of that widget's
// own pages; otherwise the result is null, even if an outer tab widget holds it.
QTabWidget* ViewControls::tabWidgetOf(QWidget* page) {
    for (QWidget* up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            return tabs->indexOf(page) >= 0 ? tabs : nullptr;
    }
    return nullptr;
}

void ViewControls::setPageVisible(const char* page, bool visible) const {
    QWidget* widget = find(page);
    if (QTabWidget* tabs = tabWidgetOf(widget))
        tabs->setTabVisible(tabs->indexOf(widget), visible);
}

void ViewControls::bringPageToFront(const char* page) const {
    QWidget* widget = find(page);
    if (QTabWidget* tabs = tabWidgetOf(widget))
        tabs->setCurrentWidget(widget);
}

void ViewControls::setProperty(const char* name, const char* property,
                               const QVariant& value) const {
    if (QObject* control = find<QObject>(name))
        control->setProperty(property, value);
}

// A name is kept once however often it is missed, so missing() lists each absent control a single
// time.
void ViewControls::noteMissing(const char* name) const {
    const QString text = QString::fromLatin1(name);
    if (!m_missing.contains(text))
        m_missing.append(text);
}
