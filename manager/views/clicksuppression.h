#pragma once

#include <QObject>

class QTimer;

// The unit grid's click suppression: a click on a header cell or an arrow key starts
// ColClickTimer (100 ms); until it fires, a click on a grid row selects no unit. The timer
// stops itself when it fires and lifts the suppression.
class ClickSuppression : public QObject {
    Q_OBJECT

public:
    // `colClickTimer` is the window's ColClickTimer; it must outlive this object.
    explicit ClickSuppression(QTimer& colClickTimer, QObject* parent = nullptr);

    // Sets the suppression and (re)starts the timer.
    void start();
    // Stops the timer and lifts the suppression at once (the space key in the grid).
    void lift();
    bool isSuppressing() const { return m_suppressing; }

private:
    QTimer& m_timer;
    bool m_suppressing = false;
};
