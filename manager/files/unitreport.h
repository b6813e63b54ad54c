#pragma once

#include <QObject>
#include <QStringList>

class UnitSession;
struct MainView;

namespace vtx {
class Dialogs;
}

// The unit report: a text file of what the window shows of the current unit (identity,
// associations or neighbours, IP and SNMP settings, radio, the non-active firmware and the
// counters), every line ended by CR LF. It reads the controls only and sends nothing.
class UnitReport : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive this object.
    UnitReport(const MainView& view, vtx::Dialogs& dialogs, const UnitSession& unit,
               QObject* parent = nullptr);

    // The report's lines as the window shows the unit now; `accessPoint` picks the access
    // point's lines or the station's.
    static QStringList lines(const MainView& view, bool accessPoint);

    void ButtonExportClick();
    // The menu item: only once a unit has been read.
    void Exportunitparameters1Click();

private:
    const MainView& m_view;
    vtx::Dialogs& m_dialogs;
    const UnitSession& m_unit;
};
