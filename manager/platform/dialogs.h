#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

class QDialog;

namespace vtx {

class SequenceWaits;

// The manager's ways of talking to the user modally. The logic classes receive a Dialogs& in
// their constructors and never open a message box, file dialog, wait window or modal window,
// nor beep, on their own; tests pass a RecordingDialogs to see and answer all of them.
//
// Inside a sequence (a coroutine with waits) a dialog is awaited, never exec()'d: ask(),
// openModal() and chooseFile() show it window-modal with open() and resume the sequence when
// it closes, while the event loop runs on. Each takes the sequence's waits: when they end (the
// program closes, another operation takes over) the dialog is rejected at once and the
// sequence goes on with Cancel / Rejected / no file, and sees waits.ended() as after any wait.
// The blocking forms (message, fileDialog, execModal) are for handlers that are no sequence.

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, OkCancel };
enum class Answer { Ok, Cancel };
// Qt knows one system beep; the kind is kept so that tests can tell the two apart.
enum class BeepKind { Default, Error };

struct FileDialogRequest {
    enum Mode { Open, Save };
    Mode mode = Open;
    QString title;
    // In the "Description|*.ext|Other|*.a;*.b" form; see qtNameFilters().
    QString filter;
    // Added to a typed name without an extension; no leading dot ("ste").
    QString defaultSuffix;
    // Starting folder; empty means the process's current directory.
    QString directory;
    // Save only: ask before replacing an existing file.
    bool overwritePrompt = true;
    // Open only: the chosen file must exist. Off, the caller checks and reports.
    bool mustExist = false;
    // 8.3 file names: kept for the record, meaningless on Linux.
    bool shortNames = false;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box. An empty caption gives the kind's caption ("Information", "Warning",
    // "Error", "Confirm"). The text is shown exactly as given, "\n\r" pairs included.
    virtual Answer message(MessageKind kind, const QString& caption, const QString& text,
                           MessageButtons buttons) = 0;
    // The chosen file's path, or an empty text when the user cancelled.
    virtual QString fileDialog(const FileDialogRequest& request) = 0;
    // The modal "Please wait" window (TFormDelay): `text` (default text when empty) and the
    // tick interval in ms (default when 0 or less); returns when it has closed itself.
    virtual void showWait(const QString& text, int tickMs) = 0;
    // The same window shown without blocking, for a sequence that awaits its span itself
    // (waitWindowSpanMs) and then drops it. May give nothing (tests).
    virtual std::unique_ptr<QDialog> openWait(const QString& text, int tickMs) = 0;
    // Runs `dialog` modally and returns its result (QDialog::Accepted or Rejected).
    virtual int execModal(QDialog& dialog) = 0;
    virtual void beep(BeepKind kind = BeepKind::Default) = 0;

    // The awaited forms, for sequences (see above).
    [[nodiscard]] virtual QCoro::Task<Answer> ask(SequenceWaits& waits, MessageKind kind,
                                                  const QString& caption, const QString& text,
                                                  MessageButtons buttons) = 0;
    [[nodiscard]] virtual QCoro::Task<int> openModal(SequenceWaits& waits, QDialog& dialog) = 0;
    [[nodiscard]] virtual QCoro::Task<QString> chooseFile(SequenceWaits& waits,
                                                          const FileDialogRequest& request) = 0;

    // Shorthands with the kind's caption.
    Answer information(const QString& text, MessageButtons buttons = MessageButtons::Ok) {
        return message(MessageKind::Information, {}, text, buttons);
    }
    Answer warning(const QString& text, MessageButtons buttons = MessageButtons::Ok) {
        return message(MessageKind::Warning, {}, text, buttons);
    }
    Answer error(const QString& text, MessageButtons buttons = MessageButtons::Ok) {
        return message(MessageKind::Error, {}, text, buttons);
    }
    // A confirmation with OK and Cancel; true on OK.
    bool confirm(const QString& text) {
        return message(MessageKind::Confirmation, {}, text, MessageButtons::OkCancel) == Answer::Ok;
    }
    // The awaited shorthands: an OK box of the kind; a confirmation, true on OK.
    [[nodiscard]] QCoro::Task<Answer> tell(SequenceWaits& waits, MessageKind kind,
                                           const QString& text) {
        return ask(waits, kind, {}, text, MessageButtons::Ok);
    }
    [[nodiscard]] QCoro::Task<bool> confirmIn(SequenceWaits& waits, const QString& text);
};

// How long the wait window with that tick stays open (20 ticks; 0 or less: the default tick).
int waitWindowSpanMs(int tickMs);

QString defaultCaption(MessageKind kind);
const char* kindName(MessageKind kind);

// "Korvane site file|*.ste" -> {"Korvane site file (*.ste)"}; patterns separated by ";" become
// blank-separated; surrounding blanks of a description are dropped. A trailing description
// without a pattern is ignored.
QStringList qtNameFilters(const QString& filter);

} // namespace vtx
