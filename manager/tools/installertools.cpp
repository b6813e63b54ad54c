/*
 * Builds the installer's tools for the main window and connects their menu items and buttons. The
 * firmware hand-off gets its send list and community from this window through lambdas, and the
 * Send Message window is built on that same hand-off. Each connection uses the hand-off as its
 * context object, so the connections go when the hand-off goes.
 */
#include "manager/tools/installertools.h"

#include "manager/platform/dialogs.h"
#include "manager/session/windowstate.h"
#include "manager/tools/core/sendlist.h"
#include "manager/tools/tcreatelf.h"
#include "manager/tools/tsendsmessage.h"
#include "manager/views/mainwindowview.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAction>
#include <QListView>

namespace {
constexpr int kAddressColumn = 0;
constexpr int kTypeColumn = 1;
} // namespace

InstallerTools::InstallerTools(Context context, FirmwareHandOff::Names names)
    : m_context(std::move(context)) {
    const Ui::UnitsPanel& units = m_context.main.p_Units->ui();
    FirmwareHandOff::Context handOff;
    // Each lambda reads the window again when it is called, so every hand-off sends what is shown
    // at that moment.
    handOff.sendList = [this] { return sendList(); };
    // The reference captured here is to the panel's form, which must outlive the hand-off.
    handOff.community = [&units] { return units.EditCommunity->text(); };
    m_handOff =
        std::make_unique<FirmwareHandOff>(m_context.dialogs, std::move(handOff), std::move(names));
    m_sendsMessage = std::make_unique<TSendsMessage>(*m_handOff, &m_context.window);
    m_createFileList = std::make_unique<TCreatelf>(m_context.dialogs, &m_context.window);

    const Ui::TMainSnmpManagerForm& main = m_context.main;
    QObject::connect(main.firmware, &QAction::triggered, m_handOff.get(),
                     [this] { m_handOff->rx_tftpClick(); });
    QObject::connect(main.rx_sendIP, &QAbstractButton::clicked, m_handOff.get(),
                     [this] { rx_sendIPClick(); });
    QObject::connect(main.CreateFileList, &QAction::triggered, m_handOff.get(),
                     [this] { CreateFileListClick(); });
}

// The destructor is defined here, where the tool classes are complete, as their unique_ptr members
// need.
InstallerTools::~InstallerTools() = default;

QStringList InstallerTools::sendList() const {
    const Ui::UnitsPanel& units = m_context.main.p_Units->ui();
    // In the multiple configuration mode the list comes from the hosts box, and otherwise it comes
    // from the unit grid.
    if (m_context.windowState.multipleConfiguration()) {
        QStringList lines;
        const QAbstractItemModel* hosts = units.lbHosts->model();
        // Only column 0 of the hosts model is read. A missing model gives an empty list of lines.
        for (int row = 0; hosts && row < hosts->rowCount(); ++row)
            lines << hosts->index(row, 0).data().toString();
        return handoff::hostsSendList(lines);
    }
    const UnitGrid& grid = *units.AliGrid;
    const QAbstractItemModel* shown = grid.model();
    QList<handoff::GridRow> rows;
    // Each grid row becomes an address and type pair taken from the text its cells show.
    for (int row = 0; shown && row < shown->rowCount(); ++row)
        rows.append({grid.cellText(row, kAddressColumn), grid.cellText(row, kTypeColumn)});
    return handoff::gridSendList(rows);
}

void InstallerTools::rx_sendIPClick() {
    m_context.dialogs.execModal(*m_sendsMessage);
}

void InstallerTools::CreateFileListClick() {
    m_context.dialogs.execModal(*m_createFileList);
}
