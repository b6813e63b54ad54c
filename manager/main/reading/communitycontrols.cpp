#include "manager/main/reading/communitycontrols.h"

#include "manager/main/mainstate.h"
#include "manager/main/reading/readview.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

CommunityControls::CommunityControls(MainState& state, const ReadView& view,
                                     std::function<void()> selectionAction, QObject* parent)
    : QObject(parent), m_state(state), m_view(view), m_selectionAction(std::move(selectionAction)) {
    const NamedControls& controls = m_view.controls();
    if (auto* refresh = controls.get<QAbstractButton>("b_refresh"))
        connect(refresh, &QAbstractButton::clicked, this, &CommunityControls::b_refreshClick);
    if (auto* change = controls.get<QAbstractButton>("b_CommunityChange"))
        connect(change, &QAbstractButton::clicked, this,
                &CommunityControls::b_CommunityChangeClick);
    if (auto* edit = controls.get<QLineEdit>("EditCommunity")) {
        edit->installEventFilter(this);
        // A main window has no default button of its own: Enter in the edit presses it.
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            auto* refresh = m_view.controls().get<QPushButton>("b_refresh");
            if (refresh && refresh->isDefault() && refresh->isEnabled())
                refresh->click();
        });
    }
}

void CommunityControls::b_refreshClick() {
    takeCommunityAndReread();
}

void CommunityControls::b_CommunityChangeClick() {
    takeCommunityAndReread();
}

void CommunityControls::takeCommunityAndReread() {
    m_state.communityInUse = m_view.text("EditCommunity");
    if (m_state.windowMode == MainState::UnitConfiguration && m_selectionAction)
        m_selectionAction();
}

void CommunityControls::EditCommunityEnter() {
    if (auto* refresh = m_view.controls().get<QPushButton>("b_refresh"))
        refresh->setDefault(true);
}

void CommunityControls::EditCommunityExit() {
    m_state.communityInUse = m_view.text("EditCommunity");
}

bool CommunityControls::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        EditCommunityEnter();
    else if (event->type() == QEvent::FocusOut)
        EditCommunityExit();
    return QObject::eventFilter(watched, event);
}
