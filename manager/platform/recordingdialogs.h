#pragma once

#include "manager/platform/dialogs.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

namespace vtx {

// Dialogs for tests: records every message box, file dialog, wait window, modal window and
// beep in order, and answers them from scripted queues without showing anything.
//
// - Message boxes with OK and Cancel take their answer from the answer queue (OK when it is
//   empty); OK-only boxes always answer OK and leave the queue alone.
// - File dialogs take the next path from the path queue; an empty queue cancels (an empty
//   path cancels too), so no test writes a file it did not ask for.
// - Wait windows by default pass their time as a PumpedWait of 20 ticks (scaled), so replies
//   and timers run as they would under the window; runWaitsForReal shows the real window.
// - Modal windows run the next modal script (it may fill in and press buttons, and returns the
//   result); without a script they are accepted unopened, or run for real with runModalsForReal
//   (a ModalAnswerer can then answer them).
class RecordingDialogs : public Dialogs {
public:
    struct MessageRecord {
        MessageKind kind;
        QString caption; // as shown, the kind's caption when none was given
        QString text;
        MessageButtons buttons;
        Answer answer;
    };
    struct FileDialogRecord {
        FileDialogRequest request;
        QString answer; // empty: cancelled
    };
    struct WaitRecord {
        QString text; // as given
        int tickMs;   // as given
    };
    using ModalScript = std::function<int(QDialog&)>;

    Answer message(MessageKind kind, const QString& caption, const QString& text,
                   MessageButtons buttons) override;
    QString fileDialog(const FileDialogRequest& request) override;
    void showWait(const QString& text, int tickMs) override;
    // Recorded like showWait; shows nothing (runWaitsForReal: the real window).
    std::unique_ptr<QDialog> openWait(const QString& text, int tickMs) override;
    int execModal(QDialog& dialog) override;
    void beep(BeepKind kind = BeepKind::Default) override;
    // The awaited forms answer as the blocking ones do, without suspending; nothing is asked
    // once `waits` have ended.
    [[nodiscard]] QCoro::Task<Answer> ask(SequenceWaits& waits, MessageKind kind,
                                          const QString& caption, const QString& text,
                                          MessageButtons buttons) override;
    [[nodiscard]] QCoro::Task<int> openModal(SequenceWaits& waits, QDialog& dialog) override;
    [[nodiscard]] QCoro::Task<QString> chooseFile(SequenceWaits& waits,
                                                  const FileDialogRequest& request) override;

    // Scripting.
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    void queueFile(const QString& path) { m_files.push_back(path); }
    void queueModal(ModalScript script) { m_modals.push_back(std::move(script)); }
    void setRunWaitsForReal(bool on) { m_realWaits = on; }
    void setRunModalsForReal(bool on) { m_realModals = on; }
    // Called with every message box before it is answered (for example to let time pass
    // while the box would be open).
    void setMessageHook(std::function<void(const MessageRecord&)> hook) {
        m_messageHook = std::move(hook);
    }

    // What happened.
    const QList<MessageRecord>& messages() const { return m_messages; }
    const QList<FileDialogRecord>& fileDialogs() const { return m_fileDialogs; }
    const QList<WaitRecord>& waits() const { return m_waits; }
    // Object names (the window title when there is none) of the modal windows run.
    const QStringList& modals() const { return m_modalNames; }
    int beepCount() const { return int(m_beeps.size()); }
    const QList<BeepKind>& beeps() const { return m_beeps; }
    // One line per event in order: "message information: <text>", "file save: <title>",
    // "wait 650: <text>", "modal: <name>", "beep default" / "beep error".
    const QStringList& log() const { return m_log; }
    void clear();

private:
    std::deque<Answer> m_answers;
    std::deque<QString> m_files;
    std::deque<ModalScript> m_modals;
    bool m_realWaits = false;
    bool m_realModals = false;
    std::function<void(const MessageRecord&)> m_messageHook;

    QList<MessageRecord> m_messages;
    QList<FileDialogRecord> m_fileDialogs;
    QList<WaitRecord> m_waits;
    QStringList m_modalNames;
    QList<BeepKind> m_beeps;
    QStringList m_log;
};

} // namespace vtx
