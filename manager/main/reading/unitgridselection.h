#pragma once

#include <QObject>

#include <functional>

class QTimer;
class ReadView;
class StringAlignGrid;
class UnitReader;
struct MainState;

// The unit grid AliGrid's selection actions: a click on a row reads that unit; the Up and Down
// keys move through the rows without reading the units passed over (they block clicks until
// ColClickTimer fires); the space key reads the unit under the cursor. The click block is
// ColClickTimer running: header clicks start it too, and it stops itself when it fires.
class UnitGridSelection : public QObject {
    Q_OBJECT

public:
    // `discoveryRunning`: whether a local discovery is in progress (no unit is selected then);
    // may be empty. Every reference must outlive this object.
    UnitGridSelection(MainState& state, const ReadView& view, QTimer& ColClickTimer,
                      UnitReader& reader, std::function<bool()> discoveryRunning = {},
                      QObject* parent = nullptr);

    // The selection action: reads the unit of the grid's current row. Other parts of the
    // window run it to read the current unit again.
    void AliGridClick();
    // Up and Down: true when the key was taken.
    bool AliGridKeyDown(int key);
    // Space in unit configuration mode.
    void AliGridKeyPress(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainState& m_state;
    const ReadView& m_view;
    QTimer& m_colClickTimer;
    UnitReader& m_reader;
    std::function<bool()> m_discoveryRunning;
    StringAlignGrid* m_grid = nullptr;
};
