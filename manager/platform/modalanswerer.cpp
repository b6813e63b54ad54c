/*
 * Answers real modal windows in tests: while actions are queued, a 10 ms timer polls for the
 * active modal widget. Each poll that finds a visible one records its title and, for a message
 * box, its text, then pops the next action and applies it; an action that leaves the window open
 * makes a later poll find it again and spend another action.
 */
#include "manager/platform/modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

namespace vtx {

ModalAnswerer::ModalAnswerer(QObject* parent) : QObject(parent) {
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ModalAnswerer::poll);
}

void ModalAnswerer::queue(Action action) {
    m_actions.push_back(std::move(action));
    // Restarts polling in case an earlier queue had run dry and stopped it.
    m_poll.start();
}

void ModalAnswerer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // Nothing is recorded while no visible modal window is up or nothing is queued.
    if (!modal || m_actions.empty() || !modal->isVisible())
        return;
    m_titles << modal->windowTitle();
    auto* box = qobject_cast<QMessageBox*>(modal);
    m_texts << (box ? box->text() : QString());
    Action action = std::move(m_actions.front());
    m_actions.pop_front();
    // The timer stops as the last action is taken, before it runs.
    if (m_actions.empty())
        m_poll.stop();
    action(modal);
}

ModalAnswerer::Action ModalAnswerer::accept() {
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->accept();
    };
}

ModalAnswerer::Action ModalAnswerer::reject() {
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
    };
}

ModalAnswerer::Action ModalAnswerer::press(QMessageBox::StandardButton button) {
    return [button](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            // A box without that standard button is left open.
            if (QAbstractButton* b = box->button(button))
                b->click();
        }
    };
}

} // namespace vtx
