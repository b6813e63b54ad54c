#pragma once

#include <QObject>

class ClickSuppression;
class OperationGate;
class UnitGrid;
class UnitReader;
struct MainState;

// The unit grid AliGrid's selection actions: a click on a row reads that unit; the Up and Down
// keys move through the rows without reading the units passed over (they start the click
// suppression, which ends when ColClickTimer fires); the space key lifts the suppression and
// reads the unit under the cursor.
class UnitGridSelection : public QObject {
    Q_OBJECT

public:
    // `grid`: AliGrid. While another operation keeps the window (discovery, Apply ...) a
    // click reads nothing. Every reference must outlive this object.
    UnitGridSelection(MainState& state, UnitGrid& grid, ClickSuppression& colClick,
                      UnitReader& reader, QObject* parent = nullptr);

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
    ClickSuppression& m_colClick;
    UnitReader& m_reader;
    UnitGrid* m_grid;
};
