#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

class QTabWidget;

// Reaches the main window's controls (widgets and menu actions) by object name. A name the
// view lacks is remembered, so a test can list what is missing, and the call does nothing.
class ViewControls {
public:
    explicit ViewControls(QWidget& root) : m_root(root) {}

    template <class T = QWidget> T* find(const char* name) const {
        T* control = m_root.findChild<T*>(QLatin1String(name));
        if (!control)
            noteMissing(name);
        return control;
    }

    // Through the controls' "enabled", "visible", "text" and "toolTip" properties, so widgets
    // and menu actions alike.
    void setEnabled(std::initializer_list<const char*> names, bool on) const;
    void setVisible(std::initializer_list<const char*> names, bool on) const;
    void setText(const char* name, const QString& text) const;
    void setHint(const char* name, const QString& hint) const;

    // A page of a tab widget: shows or hides its tab, or makes it the current page.
    void setPageVisible(const char* page, bool visible) const;
    void bringPageToFront(const char* page) const;
    // The tab widget that holds `page`, or null.
    static QTabWidget* tabWidgetOf(QWidget* page);

    QWidget& root() const { return m_root; }
    QStringList missing() const { return m_missing; }

private:
    void setProperty(const char* name, const char* property, const QVariant& value) const;
    void noteMissing(const char* name) const;

    QWidget& m_root;
    mutable QStringList m_missing;
};
