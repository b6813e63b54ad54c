#pragma once

#include "manager/files/sitelist.h"
#include "manager/platform/sequencescope.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class UnitGrid;
class UnitListModel;
class WindowServices;
struct MainView;

namespace vtx {
class Dialogs;
}

// Sites: named lists of units kept in "ste" files. Opening a site lists its units at once as
// members (the "+" mark, kept by keep-alive); adding and removing units changes the list and
// saves it at once; closing forgets the members that never answered. The speed buttons
// b_OpenSite ... b_CloseSite, the matching "Tools" menu items and l_SiteFile are driven here.
//
// The actions that need an open site (add, remove, close) do nothing without one, and open
// and create do nothing while one is open: a closed site's file is never overwritten by a
// button that the window's mode enabled.
class Sites : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive this object.
    Sites(const MainView& view, vtx::Dialogs& dialogs, UnitListModel& units,
          WindowServices& services, QObject* parent = nullptr);

    const SiteList& site() const { return m_site; }
    // Whether a unit line of the open site has this address (pruning keeps those units).
    bool inOpenSite(const QString& address) const { return m_site.containsAddress(address); }
    // Enables the buttons for the state: with no site open, open, create and delete; with one,
    // the other five. A button enabled against the state (unit configuration mode enables all
    // eight) is disabled again at once.
    void showButtonStates();

    void b_OpenSiteClick();
    void b_NewSiteClick() { m_sequences.start(createSite()); }
    void b_DelSiteClick();
    void b_AddUnitClick();
    void b_addAllClick();
    void b_DelUnitClick();
    void b_DelAllClick();
    void b_CloseSiteClick();

    // Create as a sequence (it waits after its warning); ends when the site is open.
    [[nodiscard]] QCoro::Task<> createSite();

    // The message of a failed save: %1 the site file, %2 why.
    static QString saveFailedText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The site list or the path changed (tests wait for the create sequence with it).
    void siteChanged();

private:
    void wire();
    // Whether `button` is one that acts while a site is open.
    bool needsOpenSite(const QObject* button) const;
    QString chooseFile(bool save) const;
    // Reads the site file and lists its units; false when it could not be read.
    bool openFile(const QString& path);
    void showSiteName(const QString& path);
    // Saves the open site; a failure is said (file and reason) and the lines stay as they are.
    bool saveSite();
    // The grid's current row, or -1.
    int currentGridRow() const;
    QString addressOf(int gridRow) const;
    QString siteLineOf(int gridRow) const;

    const MainView& m_view;
    vtx::Dialogs& m_dialogs;
    UnitListModel& m_units;
    WindowServices& m_services;
    UnitGrid& m_grid;
    SiteList m_site;
    bool m_creating = false;
    // The last save of the open site failed: its lines hold changes the file lacks.
    bool m_unsaved = false;
    // Declared last: it goes first and ends a site creation under way.
    vtx::SequenceScope m_sequences;
};
