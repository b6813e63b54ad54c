// ColClickTimer: a header click or an arrow key suppresses row clicks until the timer fires.

#include "manager/views/clicksuppression.h"

#include <QTimer>
#include <QtTest>

class TestClickSuppression : public QObject {
    Q_OBJECT

private slots:
    void liftedWhenTimerFires();
    void liftedAtOnce();
};

void TestClickSuppression::liftedWhenTimerFires() {
    QTimer colClickTimer;
    ClickSuppression suppression(colClickTimer);
    QVERIFY(!suppression.isSuppressing());

    suppression.start();
    QVERIFY(suppression.isSuppressing());
    QVERIFY(colClickTimer.isActive());

    QTRY_VERIFY(!suppression.isSuppressing());
    QVERIFY(!colClickTimer.isActive()); // fires once, then stops itself
}

void TestClickSuppression::liftedAtOnce() {
    QTimer colClickTimer;
    ClickSuppression suppression(colClickTimer);
    suppression.start();

    suppression.lift();

    QVERIFY(!suppression.isSuppressing());
    QVERIFY(!colClickTimer.isActive());
}

QTEST_MAIN(TestClickSuppression)
#include "tst_clicksuppression.moc"
