/*
 * Builds a plain-text report of the unit as the main view's controls show it now, and writes it to
 * a file the user picks. lines() reads labels, edits, combo boxes and two grids straight from the
 * MainView, choosing station or access-point sections by a flag. It puts the not-read text in
 * place of polled values whose Filled flag is false. The export button and the menu action both
 * end in ButtonExportClick, which asks for a path and writes every line as UTF-8 ended by CR LF.
 * Open, write and flush failures are reported through the dialogs.
 */
#include "manager/files/unitreport.h"

#include "manager/session/unitsession.h"
#include "manager/views/mainview.h"
#include "manager/platform/dialogs.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "manager/views/widgets/unittext.h"

#include <QFile>
#include <QLabel>

namespace {

// Grid rows a report looks at: 1 to 20 under the title row.
constexpr int kGridRows = 20;

struct RowPart {
    const char* label; // put before the column's text
    int column;
};

// One line per grid row whose column 1 is filled: column 0, then each label and its column.
// A grid polling has not filled for this unit gives one line saying so.
void gridLines(QStringList& out, const StringAlignGrid& grid, bool filled,
               std::initializer_list<RowPart> parts) {
    // An unfilled grid gives a single not-read line instead of any of its rows.
    if (!filled) {
        out << QLatin1String(UnitReport::kNotRead);
        return;
    }
    // Row 0 is the title row, so rows 1 to 20 are read. Anything past row 20 is ignored.
    for (int row = 1; row <= kGridRows; ++row) {
        // A row counts as filled by its column 1. A row whose column 1 is empty is skipped, even
        // if other cells hold text.
        if (grid.cell(1, row).isEmpty())
            continue;
        QString line = grid.cell(0, row);
        // Example: parts {"- MAC:",1},{" RSSI:",2} on a row with cells "1", "00:11", "-40" give
        // "1- MAC:00:11 RSSI:-40". No separator is added beyond the labels themselves.
        for (const RowPart& part : parts)
            line += QLatin1String(part.label) + grid.cell(part.column, row);
        out << line;
    }
}

} // namespace

UnitReport::UnitReport(const MainView& view, vtx::Dialogs& dialogs, const UnitSession& unit,
                       std::function<Filled()> filled, QObject* parent)
    : QObject(parent), m_view(view), m_dialogs(dialogs), m_unit(unit), m_filled(std::move(filled)) {
    connect(view.stationControl.ButtonExport, &QAbstractButton::clicked, this,
            &UnitReport::ButtonExportClick);
    // The menu action goes through Exportunitparameters1Click, which checks first that a unit is
    // shown. The button goes straight to the export.
    connect(view.main.Exportunitparameters1, &QAction::triggered, this,
            &UnitReport::Exportunitparameters1Click);
}

QStringList UnitReport::lines(const MainView& v, bool accessPoint, Filled filled) {
    const auto& status = v.stationStatus;
    const auto& wlan = v.wlan;
    const auto& counters = v.counters;
    QStringList out;
    // Each line is the literal label followed directly by the value.
    const auto label = [&out](const char* text, const QString& value) {
        out << QLatin1String(text) + value;
    };
    // A counter display not filled since the read gives the not-read text as its value, but its
    // line is still written.
    const auto counter = [&](const char* text, const QLabel* display) {
        label(text, filled.counters ? display->text() : QLatin1String(kNotRead));
    };

    // A unit's texts whole, not as elided to fit their labels.
    label("System name: ", unittext::whole(status.StaticTextSysName));
    label("Firmware ", unittext::whole(status.FirmwareStaticText));
    label("Location: ", status.EditLocation->text());
    label("MAC address: ", status.EditMac->text());
    // An access point lists its association counts and stations from StringGrid1. A station gives
    // its BSS address, its status and the neighbouring APs instead.
    if (accessPoint) {
        label("Number of associated devices: ", status.STAssocDev->text());
        label("Max number of associated devices: ", status.STMaxAssocDev->text());
        out << QString() << QStringLiteral("Associated stations:");
        gridLines(out, *status.StringGrid1, filled.stations,
                  {{"- MAC:", 1}, {" RSSI:", 2}, {" Type:", 3}});
    } else {
        label("BSS address: ", status.ApAddressStaticText->text());
        label("Station status: ", status.StationStatusStaticText->text());
        out << QString() << QStringLiteral("Neighboring APs:");
        gridLines(out, *status.StringGridNbrs, filled.neighbours, {{"- MAC:", 1}, {" RSSI:", 2}});
    }
    // An empty string becomes a blank line in the file, separating the sections.
    out << QString();

    label("IP Address: ", v.ip.EditIp1->text());
    label("Subnet mask: ", v.ip.EditSub1->text());
    label("Default gateway: ", v.ip.EditRouter1->text());
    label("SNMP read community: ", v.snmp.EditReadCommunity->text());
    label("SNMP write community: ", v.snmp.EditWriteCommunity->text());
    label("SNMP traps enabled: ", v.snmp.ComboBoxTrapEnable->currentText());
    label("SNMP  event traps enabled: ", v.snmp.cb_EventLogTrap->currentText());
    label("Hopping standard: ", wlan.StaticTextCountryDomain->text());
    label("Hopping set: ", wlan.ComboBoxHopSet->currentText());
    label("Hopping pattern: ", wlan.ComboChannel->currentText());
    label("Power level: ", wlan.StaticTextPowerLevel->text());
    label("ESS ID: ", wlan.EditESSID->text());
    label("Maximum data rate: ", wlan.ComboMaxBitRate->currentText());
    label("Transmit diversity: ", wlan.ComboTransmitDiversity->currentText());
    label("Mobility: ", wlan.ComboBoxMobLvl->currentText());
    label("Load sharing: ", wlan.ComboBoxLoadSharing->currentText());
    // Preferred AP is a station setting only, so access-point reports leave the line out.
    if (!accessPoint)
        label("Preferred AP: ", wlan.EditPreferred->text());
    out << QString();

    label("Non-active code version: ", v.stationControl.StaticTextNoneActivever->text());
    label("Non-active code state: ", v.stationControl.StaticTextNoneactivestate->text());
    out << QString();

    out << QStringLiteral("Ethernet counters");
    counter("RX Packets: ", counters.lbCounter1);
    counter("RX bytes: ", counters.lbCounter3);
    counter("TX Packets: ", counters.lbCounter4);
    out << QString();

    out << QStringLiteral("WLAN counters");
    counter("TX Packets: ", counters.lbCounter5);
    counter("Retransmissions (%): ", counters.lbCounter17);
    counter("RX Packets: ", counters.lbCounter11);
    counter("RX bad packets (%): ", counters.lbCounter14);
    counter("RX MSDU From Wlan: ", counters.lbCounter12);
    counter("Tx MSDU To Wlan: ", counters.lbCounter6);
    out << QString();

    out << QStringLiteral("Rate counters");
    // An access point gives per-station rate counts from StringGrid2, governed by the stations
    // flag. A station gives its three rate counters, each governed by the counters flag.
    if (accessPoint) {
        gridLines(
            out, *counters.StringGrid2, filled.stations,
            {{"- MAC:", 1}, {"  1 MBPS:", 2}, {"  2 MBPS:", 3}, {"  3 MBPS:", 4}, {"  Retry:", 5}});
    } else {
        counter("1 MBPS: ", counters.lbCounter18);
        counter("2 MBPS: ", counters.lbCounter19);
        counter("3 MBPS: ", counters.lbCounter20);
    }
    return out;
}

void UnitReport::Exportunitparameters1Click() {
    // An empty IP edit is taken as no unit shown, so the menu path stops with a message before the
    // save dialog.
    if (m_view.ip.EditIp1->text().isEmpty()) {
        m_dialogs.information(QStringLiteral("Please select a device"));
        return;
    }
    ButtonExportClick();
}

void UnitReport::ButtonExportClick() {
    vtx::FileDialogRequest request;
    request.mode = vtx::FileDialogRequest::Save;
    request.title = QStringLiteral("Export unit parameters");
    request.filter = QStringLiteral("Vtx File |*.Vtx");
    // A name typed without an extension becomes a report file.
    request.defaultSuffix = QStringLiteral("Vtx");
    const QString path = m_dialogs.fileDialog(request);
    // An empty path ends the export without touching any file.
    if (path.isEmpty())
        return;

    QFile file(path);
    // Truncate replaces an existing file completely. If opening fails, Qt's error text is shown
    // and nothing is written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_dialogs.error(file.errorString());
        return;
    }
    bool written = true;
    // m_filled is called once per export, so the flags describe the displays at the moment of
    // writing.
    for (const QString& line : lines(m_view, m_unit.isAccessPoint(), m_filled())) {
        const QByteArray bytes = line.toUtf8() + "\r\n";
        // A short write stops the loop, so the file keeps only the lines before it.
        if (file.write(bytes) != bytes.size()) {
            written = false;
            break;
        }
    }
    // QFile writes through a buffer: a failure may show only when it is flushed.
    if (!written || !file.flush())
        m_dialogs.error(file.errorString());
    file.close();
}
