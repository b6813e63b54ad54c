#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace vtx {

// For tests of real modal windows: while alive, watches QApplication::activeModalWidget() and
// answers each modal window that opens with the next queued action, in order. Each answered
// window's title (and, for a message box, its text) is kept.
class ModalAnswerer : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalAnswerer(QObject* parent = nullptr);

    void queue(Action action);
    int pending() const { return int(m_actions.size()); }
    const QStringList& titles() const { return m_titles; }
    const QStringList& texts() const { return m_texts; }

    static Action accept();
    static Action reject();
    // Clicks a standard button of a QMessageBox.
    static Action press(QMessageBox::StandardButton button);

private:
    void poll();

    QTimer m_poll;
    std::deque<Action> m_actions;
    QStringList m_titles;
    QStringList m_texts;
};

} // namespace vtx
