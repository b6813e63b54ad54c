#pragma once

#include <QObject>

#include <functional>

struct MainState;
struct MainView;

// The community the reads use: the edit EditCommunity (its text becomes the community in use
// when it is left; while it has the focus, Enter presses "Refresh"), and the buttons "Refresh"
// (b_refresh) and b_CommunityChange, which take the typed community and read the current unit
// again.
class CommunityControls : public QObject {
    Q_OBJECT

public:
    // `selectionAction`: the unit grid's selection action. Every reference must outlive this.
    CommunityControls(MainState& state, const MainView& view, std::function<void()> selectionAction,
                      QObject* parent = nullptr);

    void b_refreshClick();
    void b_CommunityChangeClick();
    void EditCommunityEnter();
    void EditCommunityExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeCommunityAndReread();

    MainState& m_state;
    const MainView& m_view;
    std::function<void()> m_selectionAction;
};
