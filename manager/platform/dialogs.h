#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QDialog;

namespace vtx {

// The manager's ways of talking to the user modally. The logic classes receive a Dialogs& in
// their constructors and never open a message box, file dialog, wait window or modal window,
// nor beep, on their own; tests pass a RecordingDialogs to see and answer all of them.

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
