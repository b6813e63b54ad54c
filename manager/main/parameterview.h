#pragma once

#include "manager/main/mainstate.h"

#include <QList>
#include <QString>

#include <utility>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class StringAlignGrid;
struct MainView;

// The parameter pages as a whole: emptying them before a unit is read (or after a failed read)
// and switching the editable controls on or off. Which hopping and ESS ID controls may be
// enabled depends on whether the current unit is an access point. The controls are taken from
// the view once, when the object is made.
class ParameterView {
public:
    // `view` and `state` must outlive this object.
    ParameterView(const MainView& view, MainState& state);

    // Also forgets the firmware text, which is what FirmwareStaticText shows.
    void clearView() const;
    void setEditable(bool on) const;

private:
    MainState& m_state;

    QList<QLabel*> m_clearedLabels;
    QList<QLineEdit*> m_clearedEdits;
    QList<QComboBox*> m_combos;
    QList<QAbstractButton*> m_authenticationTypes;
    QCheckBox* m_activateAs;
    StringAlignGrid* m_trapTable;
    QList<StringAlignGrid*> m_listGrids;
    QLineEdit* m_writeCommunity;
    QList<std::pair<QLabel*, QString>> m_counterTexts;
    StringAlignGrid* m_sharedKeys;

    QList<QWidget*> m_editable;
    QList<QWidget*> m_accessPointOnly;
    QWidget* m_preferred;
    QList<QWidget*> m_hoppingCombos;
};
