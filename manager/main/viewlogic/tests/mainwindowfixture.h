#pragma once

// The main window's real view built into a plain QMainWindow, for the tests of the classes that
// drive it.

#include "manager/views/mainview.h"
#include "manager/views/mainwindowview.h"

#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

struct MainWindowFixture {
    QMainWindow window;
    Ui::TMainSnmpManagerForm ui;
    MainView view{builtWindow(), ui};

    QMainWindow& builtWindow() {
        ui.setupUi(&window);
        return window;
    }

    template <class T = QWidget> T* get(const char* name) const {
        T* control = window.findChild<T*>(QLatin1String(name));
        if (!control)
            qFatal("the view has no control named %s", name);
        return control;
    }

    // Shows the window and makes it the active one, so that focus moves as for a user.
    bool showActive() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Makes every page on the way to `control` the current one.
    static void bringToFront(QWidget* control) {
        for (QWidget* w = control; w && w->parentWidget(); w = w->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(w);
                else
                    stack->setCurrentWidget(w);
            }
        }
    }

    // Checks one expectation "name state" on the window: shown or hidden (a widget with its
    // caption labels), tab-shown or tab-hidden (a page's tab), enabled or disabled, checked or
    // unchecked (widgets and menu items), text=<text>.
    void check(const QString& expectation) const {
        const qsizetype blank = expectation.indexOf(QLatin1Char(' '));
        const QByteArray name = expectation.left(blank).toLatin1();
        const QString state = expectation.mid(blank + 1);
        QObject* object = get<QObject>(name.constData());
        auto* widget = qobject_cast<QWidget*>(object);
        const QByteArray what = expectation.toUtf8();

        if (state == u"shown" || state == u"hidden") {
            QVERIFY2(widget, what);
            const bool hidden = state == u"hidden";
            QVERIFY2(widget->isHidden() == hidden, what);
            for (QLabel* label : window.findChildren<QLabel*>()) {
                if (label->buddy() == widget)
                    QVERIFY2(label->isHidden() == hidden, what + " (caption)");
            }
        } else if (state == u"tab-shown" || state == u"tab-hidden") {
            QVERIFY2(widget, what);
            QVERIFY2(isTabShown(widget) == (state == u"tab-shown"), what);
        } else if (state == u"enabled" || state == u"disabled") {
            const bool enabled =
                widget ? widget->isEnabled() : object->property("enabled").toBool();
            QVERIFY2(enabled == (state == u"enabled"), what);
        } else if (state == u"checked" || state == u"unchecked") {
            QVERIFY2(object->property("checked").toBool() == (state == u"checked"), what);
        } else if (state.startsWith(u"text=")) {
            QCOMPARE(object->property("text").toString(), state.mid(5));
        } else {
            QFAIL(what);
        }
    }

    void checkAll(const QStringList& expectations) const {
        for (const QString& expectation : expectations) {
            check(expectation);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The state of a tab: whether the tab of `page` is shown in its tab widget.
    static bool isTabShown(QWidget* page) {
        for (QWidget* up = page->parentWidget(); up; up = up->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(up))
                return tabs->isTabVisible(tabs->indexOf(page));
        }
        qFatal("%s is not a page", qPrintable(page->objectName()));
        return false;
    }
};
