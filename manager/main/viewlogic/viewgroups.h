#pragma once

#include <QHash>
#include <QList>

#include <initializer_list>

class QLabel;
class QTabWidget;
class QWidget;

// Groups of controls that a rule of the main window switches together. The groups are built
// once from the typed view when a logic class is made; a rule then walks plain pointers.
namespace viewgroups {

using Controls = QList<QWidget*>;

// The tab of one page in the tab widget that holds it.
struct Tab {
    QTabWidget* tabs;
    QWidget* page;
};
using Tabs = QList<Tab>;

void setVisible(const Controls& controls, bool on);
void setEnabled(const Controls& controls, bool on);
void setTabsVisible(const Tabs& tabs, bool on);

// The caption labels of the window's controls: every caption label has its control as buddy
// (the view files set them and they never change), so one pass over the labels finds them.
class CaptionLabels {
public:
    explicit CaptionLabels(const QWidget& root);

    QList<QLabel*> of(const QWidget* control) const { return m_byBuddy.value(control); }
    // The controls followed by their caption labels, to be shown or hidden together.
    Controls withCaptions(std::initializer_list<QWidget*> controls) const;

private:
    QHash<const QWidget*, QList<QLabel*>> m_byBuddy;
};

} // namespace viewgroups
