/*
 * Keeps the session's community in step with EditCommunity and reads the current unit again on
 * demand. Both buttons run takeCommunityAndReread. An event filter on the edit makes b_refresh the
 * default button on focus-in and stores the edit's text on focus-out. Pressing Enter in the edit
 * clicks b_refresh only while that button is default and enabled.
 */
#include "manager/main/reading/communitycontrols.h"

#include "manager/main/mainstate.h"
#include "manager/views/mainview.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

CommunityControls::CommunityControls(MainState& state, const MainView& view,
                                     std::function<void()> selectionAction, QObject* parent)
    : QObject(parent), m_state(state), m_view(view), m_selectionAction(std::move(selectionAction)) {
    connect(m_view.main.b_refresh, &QAbstractButton::clicked, this,
            &CommunityControls::b_refreshClick);
    connect(m_view.units.b_CommunityChange, &QAbstractButton::clicked, this,
            &CommunityControls::b_CommunityChangeClick);
    QLineEdit* edit = m_view.units.EditCommunity;
    // The filter receives the edit's focus events, which drive EditCommunityEnter and
    // EditCommunityExit.
    edit->installEventFilter(this);
    // A main window has no default button of its own: Enter in the edit presses it.
    connect(edit, &QLineEdit::returnPressed, this, [this] {
        QPushButton* refresh = m_view.main.b_refresh;
        // isDefault is only true once the edit has had focus-in, so Enter acts only after that.
        if (refresh->isDefault() && refresh->isEnabled())
            refresh->click();
    });
}

void CommunityControls::b_refreshClick() {
    takeCommunityAndReread();
}

void CommunityControls::b_CommunityChangeClick() {
    takeCommunityAndReread();
}

void CommunityControls::takeCommunityAndReread() {
    m_state.unit.setCommunity(m_view.units.EditCommunity->text());
    // Outside unit configuration mode, or with no action set, the community is stored and nothing
    // is read.
    if (m_state.window.unitConfiguration() && m_selectionAction)
        m_selectionAction();
}

void CommunityControls::EditCommunityEnter() {
    m_view.main.b_refresh->setDefault(true);
}

void CommunityControls::EditCommunityExit() {
    m_state.unit.setCommunity(m_view.units.EditCommunity->text());
}

bool CommunityControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        EditCommunityEnter();
    else if (event->type() == QEvent::FocusOut)
        EditCommunityExit();
    // Events are passed on and never consumed, so the edit still handles its own focus.
    return QObject::eventFilter(watched, event);
}
