#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

class QLabel;
class QString;
class QTabWidget;
class QVariant;

// The main window's controls by object name, with the caption labels that name them (every
// caption label has its control as buddy) and the tab widgets that hold the pages. A name the
// view lacks is remembered in missing() and the call does nothing, so a test can list it.
class NamedControls {
public:
    using Names = std::initializer_list<const char*>;

    // The view may be built into `root` after this object is made; the controls are looked up
    // when they are used.
    explicit NamedControls(QWidget& root) : m_root(root) {}

    template <class T = QWidget> T* get(const char* name) const {
        T* control = m_root.findChild<T*>(QLatin1String(name));
        if (!control)
            noteMissing(name);
        return control;
    }

    // Widgets and menu items (through their "visible", "enabled", "text" and "toolTip"
    // properties).
    void setVisible(Names names, bool on) const;
    void setEnabled(Names names, bool on) const;
    void setText(const char* name, const QString& text) const;
    void setHint(const char* name, const QString& hint) const;
    // Shows or hides each control together with its caption labels.
    void setVisibleWithLabel(Names names, bool on) const;
    // Shows or hides the tab of a page in the tab widget that holds it.
    void setPageVisible(Names pages, bool on) const;
    // Makes `page` the current page of the tab widget or stacked widget that holds it.
    void bringToFront(const char* page) const;

    // The labels whose buddy is `control`.
    QList<QLabel*> labelsOf(const QWidget* control) const;
    static QTabWidget* tabWidgetOf(const QWidget* page);

    QWidget& root() const { return m_root; }
    QStringList missing() const { return m_missing; }

private:
    void setProperty(const char* name, const char* property, const QVariant& value) const;
    void noteMissing(const char* name) const;

    QWidget& m_root;
    // Caption labels by their buddy; filled on first use.
    mutable QHash<const QWidget*, QList<QLabel*>> m_labels;
    mutable bool m_labelsKnown = false;
    mutable QStringList m_missing;
};
