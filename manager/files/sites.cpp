/*
 * Drives the site buttons, their menu items and the site label over one SiteList, and keeps the
 * unit list's site marks in step with it. Opening or creating a site reads the file and lists each
 * unit line as a marked, not-responding row. Add and remove take the address and type from rows of
 * the displayed grid, change the list, mark or unmark the unit and save at once. An event filter
 * undoes any enabling that contradicts whether a site is open. Every change ends in siteChanged().
 */
#include "manager/files/sites.h"

#include "manager/session/sitefile.h"
#include "manager/platform/dialogs.h"
#include "manager/session/unitlistmodel.h"
#include "manager/session/windowservices.h"
#include "manager/views/mainview.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kCreateWaitMs = 100;
// l_SiteFile has room for this many characters of a site's name.
constexpr qsizetype kShownNameLength = 14;

// The site's name as l_SiteFile shows it: the file name without ".ste", cut to the label's
// room with an ellipsis; the whole path is the label's hint.
QString shownName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    // Only the suffix is dropped, in any letter case; "hall.STE" shows as "hall".
    if (name.endsWith(u".ste", Qt::CaseInsensitive))
        name.chop(4);
    // A 20-character name keeps its first 13 characters and gains the ellipsis, 14 in all; a name
    // of exactly 14 is shown whole.
    if (name.size() > kShownNameLength)
        name = name.left(kShownNameLength - 1) + QChar(0x2026);
    return name;
}

} // namespace

Sites::Sites(const MainView& view, vtx::Dialogs& dialogs, UnitListModel& units,
             WindowServices& services, QObject* parent)
    : QObject(parent), m_view(view), m_dialogs(dialogs), m_units(units), m_services(services),
      m_grid(*view.units.AliGrid) {
    // The unit list gets the open-site test by address; the lambda holds this, so it always
    // answers from the current m_site.
    m_units.setOpenSiteTest([this](const QString& address) { return inOpenSite(address); });
    wire();
    // With no site open yet, this leaves only open, create and delete enabled.
    showButtonStates();
}

void Sites::wire() {
    const Ui::TMainSnmpManagerForm& ui = m_view.main;
    const auto onClick = [this](QAbstractButton* button, void (Sites::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    onClick(ui.b_OpenSite, &Sites::b_OpenSiteClick);
    onClick(ui.b_NewSite, &Sites::b_NewSiteClick);
    onClick(ui.b_DelSite, &Sites::b_DelSiteClick);
    onClick(ui.b_AddUnit, &Sites::b_AddUnitClick);
    onClick(ui.b_addAll, &Sites::b_addAllClick);
    onClick(ui.b_DelUnit, &Sites::b_DelUnitClick);
    onClick(ui.b_DelAll, &Sites::b_DelAllClick);
    onClick(ui.b_CloseSite, &Sites::b_CloseSiteClick);

    // A menu item acts only while its button is enabled.
    const auto onItem = [this](QAction* item, QAbstractButton* button, void (Sites::*action)()) {
        // The button's enabled state gates the item, so the filter's veto holds for menu items
        // too: CloseSite1 does nothing with no site open, because b_CloseSite stays disabled.
        connect(item, &QAction::triggered, this, [this, button, action] {
            if (button->isEnabled())
                (this->*action)();
        });
    };
    onItem(ui.OpenSiteFile1, ui.b_OpenSite, &Sites::b_OpenSiteClick);
    onItem(ui.CloseSite1, ui.b_CloseSite, &Sites::b_CloseSiteClick);
    onItem(ui.CreateSite1, ui.b_NewSite, &Sites::b_NewSiteClick);
    onItem(ui.AddDeviceToSite1, ui.b_AddUnit, &Sites::b_AddUnitClick);
    onItem(ui.Addalllisteddevices1, ui.b_addAll, &Sites::b_addAllClick);
    onItem(ui.RemoveDeviceFromSite1, ui.b_DelUnit, &Sites::b_DelUnitClick);
    onItem(ui.Removealllisteddevices1, ui.b_DelAll, &Sites::b_DelAllClick);
    onItem(ui.DeleteSiteFile1, ui.b_DelSite, &Sites::b_DelSiteClick);

    // Every site button is filtered, so eventFilter() sees each change of its enabled state.
    for (QAbstractButton* b : {ui.b_OpenSite, ui.b_NewSite, ui.b_DelSite, ui.b_AddUnit, ui.b_addAll,
                               ui.b_DelUnit, ui.b_DelAll, ui.b_CloseSite})
        b->installEventFilter(this);
}

bool Sites::needsOpenSite(const QObject* button) const {
    const Ui::TMainSnmpManagerForm& ui = m_view.main;
    return button == ui.b_AddUnit || button == ui.b_addAll || button == ui.b_DelUnit ||
           button == ui.b_DelAll || button == ui.b_CloseSite;
}

bool Sites::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        auto* button = static_cast<QWidget*>(watched);
        // A button that has just become enabled is disabled again when its group disagrees with
        // the site state: with no site open, enabling b_AddUnit is undone; with one open, enabling
        // b_OpenSite is undone. Disabling is never undone.
        if (button->isEnabled() && needsOpenSite(button) != m_site.isOpen())
            button->setEnabled(false);
    }
    // The event is passed on, so the button still handles it itself.
    return QObject::eventFilter(watched, event);
}

void Sites::showButtonStates() {
    const Ui::TMainSnmpManagerForm& ui = m_view.main;
    const bool open = m_site.isOpen();
    for (QAbstractButton* b : {ui.b_OpenSite, ui.b_NewSite, ui.b_DelSite})
        b->setEnabled(!open);
    for (QAbstractButton* b :
         {ui.b_AddUnit, ui.b_addAll, ui.b_DelUnit, ui.b_DelAll, ui.b_CloseSite})
        b->setEnabled(open);
}

QString Sites::chooseFile(bool save) const {
    vtx::FileDialogRequest request;
    request.mode = save ? vtx::FileDialogRequest::Save : vtx::FileDialogRequest::Open;
    request.title = QStringLiteral("Select site");
    request.filter = QStringLiteral("Korvane site file|*.ste");
    request.defaultSuffix = QStringLiteral("ste");
    request.directory = QDir::currentPath();
    // There is no overwrite prompt; createSite() empties an existing file of the chosen name
    // without asking.
    request.overwritePrompt = false;
    request.shortNames = save;
    return m_dialogs.fileDialog(request);
}

void Sites::showSiteName(const QString& path) {
    // An empty path shows "None" and clears the hint.
    m_view.main.l_SiteFile->setText(path.isEmpty() ? QStringLiteral("None") : shownName(path));
    m_view.main.l_SiteFile->setToolTip(path);
}

bool Sites::openFile(const QString& path) {
    if (m_site.read(path) != SiteList::ReadResult::Read)
        return false;
    // A fresh read holds exactly the file's lines, so nothing is unsaved.
    m_unsaved = false;
    for (const QString& line : m_site.lines()) {
        const auto unit = sitefile::unitOf(line);
        if (!unit)
            continue;
        // An existing row only gets the mark and keeps its state and cells.
        m_units.AddOrRefreshUnit(unit->address, unit->typeLabel, QString(),
                                 MonitorState::NotResponding, true);
        // The address is passed to tellSeedView once per unit line.
        m_services.tellSeedView(unit->address);
    }
    return true;
}

void Sites::b_OpenSiteClick() {
    // This guard covers direct calls too; while a site is open, the button is disabled.
    if (m_site.isOpen())
        return;
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    if (!openFile(path)) {
        m_dialogs.error(QStringLiteral("Unable to open site"));
        return;
    }
    showSiteName(m_site.path());
    showButtonStates();
    emit siteChanged();
}

QCoro::Task<> Sites::createSite() {
    if (m_site.isOpen() || m_creating)
        co_return;
    // m_creating makes a second create return at once while the warning wait runs.
    m_creating = true;
    m_dialogs.warning(QStringLiteral("Name should be up to 10 characters"));
    // The sleep yields false when the sequence scope ends the sequence, such as when this object
    // is destroyed, and then nothing after it touches the object.
    const bool going = co_await m_sequences.waits().sleep(kCreateWaitMs);
    if (!going)
        co_return;
    m_creating = false;
    const QString path = chooseFile(true);
    if (path.isEmpty())
        co_return;
    // An existing file of the name is emptied.
    if (!sitefile::save(path, {}) || !openFile(path)) {
        m_dialogs.error(QStringLiteral("Unable to create site"));
        co_return;
    }
    showSiteName(m_site.path());
    showButtonStates();
    emit siteChanged();
}

// Unlike open and create, this method has no open-site check of its own; the enabled state of the
// button, which also gates the menu item, is what keeps it from running while a site is open.
void Sites::b_DelSiteClick() {
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    if (!QFile::remove(path))
        m_dialogs.error(QStringLiteral("Unable to delete site"));
}

int Sites::currentGridRow() const {
    const QModelIndex current = m_grid.currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Rows are those of the displayed grid, so its sorting and filtering decide which unit a row
// number names.
QString Sites::addressOf(int gridRow) const {
    return m_grid.cellText(gridRow, UnitListModel::AddressColumn);
}

QString Sites::siteLineOf(int gridRow) const {
    return sitefile::lineOf(addressOf(gridRow),
                            m_grid.cellText(gridRow, UnitListModel::TypeColumn));
}

void Sites::b_AddUnitClick() {
    const int row = currentGridRow();
    if (!m_site.isOpen() || row < 0)
        return;
    const QString line = siteLineOf(row);
    // Adding a line that is already in the site changes no mark, saves nothing and sends no
    // signal.
    if (m_site.contains(line))
        return;
    m_site.append(line);
    m_units.setSiteMark(addressOf(row), true);
    saveSite();
    emit siteChanged();
}

void Sites::b_addAllClick() {
    if (!m_site.isOpen())
        return;
    // Taken first: a mark may move the rows of a list sorted by its marks.
    QList<std::pair<QString, QString>> shown;
    for (int row = 0; row < m_grid.model()->rowCount(); ++row)
        shown.append({addressOf(row), siteLineOf(row)});
    // A line already present is skipped, including a repeat within the grid, because append()
    // indexes each line at once.
    for (const auto& [address, line] : shown) {
        if (m_site.contains(line))
            continue;
        m_site.append(line);
        m_units.setSiteMark(address, true);
    }
    // The whole batch gets one save, even when nothing was added.
    saveSite();
    emit siteChanged();
}

void Sites::b_DelUnitClick() {
    const int row = currentGridRow();
    if (!m_site.isOpen() || row < 0)
        return;
    const QString line = siteLineOf(row);
    // The mark is cleared whether or not the line was in the site; the file is saved only when a
    // line actually went, but the signal is sent either way.
    m_units.setSiteMark(addressOf(row), false);
    if (m_site.remove(line))
        saveSite();
    emit siteChanged();
}

void Sites::b_DelAllClick() {
    if (!m_site.isOpen())
        return;
    // Both lists are taken before any mark changes, since unmarking may reorder a grid sorted by
    // its marks.
    QStringList addresses;
    QStringList removed;
    for (int row = 0; row < m_grid.model()->rowCount(); ++row) {
        addresses << addressOf(row);
        removed << siteLineOf(row);
    }
    for (const QString& address : addresses)
        m_units.setSiteMark(address, false);
    // removeEach() drops one copy per grid row in a single pass rather than one scan of the lines
    // per row.
    m_site.removeEach(removed);
    saveSite();
    emit siteChanged();
}

// saveSite() fills %1 with the site path and %2 with the reason the save failed.
QString Sites::saveFailedText() {
    return QStringLiteral("Unable to save site %1: %2\nThe site stays open with your changes; "
                          "they are written with the next save that succeeds.");
}

bool Sites::saveSite() {
    QString why;
    // m_unsaved follows the result of the last save, so any later save that succeeds clears it.
    m_unsaved = !m_site.save(&why);
    if (m_unsaved)
        m_dialogs.error(saveFailedText().arg(m_site.path(), why));
    return !m_unsaved;
}

void Sites::b_CloseSiteClick() {
    if (!m_site.isOpen())
        return;
    // Changes a failed save kept are written now, or the site stays open with them.
    if (m_unsaved && !saveSite())
        return;
    // The path is kept by close(); the label shows "None" below.
    m_site.close();
    QStringList members;
    // Members are gathered first, because removeUnit() changes the row numbers that this loop
    // walks.
    for (int row = 0; row < m_units.count(); ++row) {
        if (m_units.unit(row).siteMember)
            members << m_units.address(row);
    }
    // The units that answered stay, without their mark; the others go.
    for (const QString& address : members) {
        m_units.setSiteMark(address, false);
        // Only Monitored units keep their row: a member listed as NotResponding when the site
        // opened and never answered is removed.
        if (m_units.monitorState(address) != MonitorState::Monitored)
            m_units.removeUnit(address);
        m_services.tellSeedView(address);
    }
    showButtonStates();
    showSiteName(QString());
    emit siteChanged();
}
