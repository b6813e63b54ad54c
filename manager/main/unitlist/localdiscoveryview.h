#pragma once

#include <QObject>

class LocalDiscovery;
class UnitGrid;
class UnitSession;
class WindowServices;
class WindowState;
struct MainView;

// What the window shows of a local discovery: no access level and b_GetIPs and Apply off while
// it runs, the window without a unit before each identification query with reset, and the
// unit grid's cursor on its first row, nothing highlighted, once the answers are in (the pages
// show no unit then).
class LocalDiscoveryView : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive this object.
    LocalDiscoveryView(const MainView& view, const WindowState& window, WindowServices& services,
                       LocalDiscovery& discovery, QObject* parent = nullptr);

    // Shown when answers were lost; %1 is their number.
    static constexpr char kLostAnswersText[] =
        "%1 answers to the local discovery were lost: the unit list may be incomplete. "
        "Run the discovery again to list the remaining units.";

private:
    void started();
    void unitReset();
    void answersCollected();

    const MainView& m_view;
    const WindowState& m_window;
    WindowServices& m_services;
};
