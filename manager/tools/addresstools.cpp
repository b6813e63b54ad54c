/*
 * Builds the main window's two address tools, Set IP by MAC and Locate Device, from the context,
 * and wires each speed button and its menu item to that tool's click handler. The Set IP dialog is
 * made first because SetIpByMac takes it by reference. The three unique_ptr members keep the
 * dialog and the tools alive as long as AddressTools.
 */
#include "manager/tools/addresstools.h"

#include "manager/platform/system.h"
#include "manager/tools/locateunit.h"
#include "manager/tools/setipbymac.h"
#include "manager/tools/tsetipdlg.h"
#include "manager/views/mainwindowview.h"

#include <QAction>
#include <QToolButton>

AddressTools::AddressTools(Context context) : m_context(std::move(context)) {
    const Ui::TMainSnmpManagerForm& main = m_context.main;
    // The dialog gets the local host address as a function it can call, not as a fixed value.
    m_setIpDialog = std::make_unique<TSetIpDlg>(
        m_context.dialogs, [] { return vtx::LocalHostAddress(); }, &m_context.window);
    m_setIp = std::make_unique<SetIpByMac>(
        SetIpByMac::Context{m_context.dialogs, m_context.gate, m_context.windowState,
                            m_context.SnmpPlus1, m_context.nextRequestId, m_context.discover},
        *m_setIpDialog);
    // The tool is the connection's context object, so the lambda is disconnected once the tool is
    // destroyed.
    QObject::connect(main.b_SetIP, &QAbstractButton::clicked, m_setIp.get(),
                     [this] { m_setIp->SpeedButton8Click(); });
    // The menu items (F10, F9) act only while their speed buttons may.
    QObject::connect(main.SetIP1, &QAction::triggered, m_setIp.get(), [this] {
        if (m_context.main.b_SetIP->isEnabled())
            m_setIp->SpeedButton8Click();
    });

    // LocateUnit uses the unit list only through the three functions passed in the context.
    m_locate = std::make_unique<LocateUnit>(
        LocateUnit::Context{m_context.dialogs, m_context.gate, m_context.window,
                            m_context.isListed, m_context.selectListed, m_context.identify});
    QObject::connect(main.b_Locate, &QAbstractButton::clicked, m_locate.get(),
                     [this] { m_locate->b_LocateClick(); });
    QObject::connect(main.LocateDevice1, &QAction::triggered, m_locate.get(), [this] {
        if (m_context.main.b_Locate->isEnabled())
            m_locate->b_LocateClick();
    });
}

AddressTools::~AddressTools() = default;
