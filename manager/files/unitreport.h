#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;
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

    // Tells whether a display that the polls fill (counters, stations, neighbours, rates) was
    // filled since the unit was read.
    using ShownSinceRead = std::function<bool(const QWidget& display)>;

    // The report's lines as the window shows the unit now; `accessPoint` picks the access
    // point's lines or the station's. A polled display that `shown` says was not filled since
    // the read is reported as "not read" (its line stays); without `shown` every display counts.
    static QStringList lines(const MainView& view, bool accessPoint,
                             const ShownSinceRead& shown = {});
    static QString notReadText() { return QStringLiteral("not read"); }

    void setShownSinceRead(ShownSinceRead shown) { m_shown = std::move(shown); }

    void ButtonExportClick();
    // The menu item: only once a unit has been read.
    void Exportunitparameters1Click();

private:
    const MainView& m_view;
    vtx::Dialogs& m_dialogs;
    const UnitSession& m_unit;
    ShownSinceRead m_shown;
};
