#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class UnitSession;
struct MainView;

namespace vtx {
class Dialogs;
}

// The unit report: a text file of what the window shows of the current unit (identity,
// associations or neighbours, IP and SNMP settings, radio, the non-active firmware and the
// counters), every line ended by CR LF. It reads the controls only and sends nothing.
// Displays that polling has not filled since the unit was read still hold another unit's
// values or none: their lines say "not read" instead, so that the file keeps its lines.
class UnitReport : public QObject {
    Q_OBJECT

public:
    static constexpr char kNotRead[] = "not read";

    // Which polled displays hold the current unit's values.
    struct Filled {
        bool counters = false;   // the counter displays, the station's rate counters among them
        bool stations = false;   // an access point's stations and their rate counters
        bool neighbours = false; // a station's neighbouring access points
    };

    // Every reference must outlive this object; `filled` is asked at each export.
    UnitReport(const MainView& view, vtx::Dialogs& dialogs, const UnitSession& unit,
               std::function<Filled()> filled, QObject* parent = nullptr);

    // The report's lines as the window shows the unit now; `accessPoint` picks the access
    // point's lines or the station's.
    static QStringList lines(const MainView& view, bool accessPoint, Filled filled);

    void ButtonExportClick();
    // The menu item: only once a unit has been read.
    void Exportunitparameters1Click();

private:
    const MainView& m_view;
    vtx::Dialogs& m_dialogs;
    const UnitSession& m_unit;
    std::function<Filled()> m_filled;
};
