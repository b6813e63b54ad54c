#include "manager/main/viewlogic/namedcontrols.h"

#include <QLabel>
#include <QTabWidget>

NamedControls::NamedControls(QWidget& root) : m_root(root) {
    // Buddies are set in the view files and never change, so one pass is enough.
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (const QWidget* buddy = label->buddy())
            m_labels[buddy].append(label);
    }
}

// Through the "visible" and "enabled" properties, which widgets and menu items both have.
void NamedControls::setVisible(Names names, bool on) const {
    for (const char* name : names) {
        if (QObject* control = get<QObject>(name))
            control->setProperty("visible", on);
    }
}

void NamedControls::setEnabled(Names names, bool on) const {
    for (const char* name : names) {
        if (QObject* control = get<QObject>(name))
            control->setProperty("enabled", on);
    }
}

void NamedControls::setVisibleWithLabel(Names names, bool on) const {
    for (const char* name : names) {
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
        if (QTabWidget* tabs = tabWidgetOf(page))
            tabs->setTabVisible(tabs->indexOf(page), on);
    }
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
    if (!m_missing.contains(text)) {
        qWarning("view has no control named %s", name);
        m_missing.append(text);
    }
}
