/*
 * Test double for Dialogs: every call appends a record and a log line, then takes its answer from
 * a scripted queue or a fixed default. The awaited forms check the waits and then call the
 * blocking forms directly, so they never suspend. Wait windows either pump events for the window's
 * span or show the real TFormDelay, and modal windows run a queued script, exec() for real, or are
 * simply accepted.
 */
#include "manager/platform/recordingdialogs.h"

#include "manager/platform/sequencewaits.h"
#include "manager/platform/tformdelay.h"
#include "manager/platform/timesource.h"

#include <QDialog>

namespace vtx {

Answer RecordingDialogs::message(MessageKind kind, const QString& caption, const QString& text,
                                 MessageButtons buttons) {
    // The caption is recorded as it would be shown; the answer starts as Ok.
    MessageRecord record{kind, caption.isEmpty() ? defaultCaption(kind) : caption, text, buttons,
                         Answer::Ok};
    // Only OK/Cancel boxes consume a queued answer, so an OK-only box in between leaves the queue
    // for the next confirmation.
    if (buttons == MessageButtons::OkCancel && !m_answers.empty()) {
        record.answer = m_answers.front();
        m_answers.pop_front();
    }
    m_log << QStringLiteral("message %1: %2").arg(QLatin1String(kindName(kind)), text);
    m_messages << record;
    // The hook sees the record after its answer is chosen but before the caller gets it.
    if (m_messageHook)
        m_messageHook(record);
    return record.answer;
}

QString RecordingDialogs::fileDialog(const FileDialogRequest& request) {
    QString path;
    // An empty queue leaves an empty path, which callers read as a cancel.
    if (!m_files.empty()) {
        path = m_files.front();
        m_files.pop_front();
    }
    m_log << QStringLiteral("file %1: %2")
                 .arg(request.mode == FileDialogRequest::Save ? QStringLiteral("save")
                                                              : QStringLiteral("open"),
                      request.title);
    m_fileDialogs << FileDialogRecord{request, path};
    return path;
}

void RecordingDialogs::showWait(const QString& text, int tickMs) {
    m_log << QStringLiteral("wait %1: %2").arg(tickMs).arg(text);
    m_waits << WaitRecord{text, tickMs};
    if (m_realWaits) {
        TFormDelay wait;
        wait.setText(text);
        wait.setTickInterval(tickMs);
        wait.exec();
    } else {
        const int tick = tickMs > 0 ? tickMs : TFormDelay::defaultTickMs;
        // Same span as waitWindowSpanMs(); per this class's header, PumpedWait lets replies and
        // timers run meanwhile.
        PumpedWait(tick * (100 / TFormDelay::step));
    }
}

std::unique_ptr<QDialog> RecordingDialogs::openWait(const QString& text, int tickMs) {
    m_log << QStringLiteral("wait %1: %2").arg(tickMs).arg(text);
    m_waits << WaitRecord{text, tickMs};
    // Gives nothing unless real waits are on, as the interface allows.
    if (!m_realWaits)
        return nullptr;
    auto wait = std::make_unique<TFormDelay>();
    wait->setText(text);
    wait->setTickInterval(tickMs);
    wait->show();
    return wait;
}

int RecordingDialogs::execModal(QDialog& dialog) {
    // The modal is named by its object name, or by its title when it has none.
    const QString name = dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName();
    m_log << QStringLiteral("modal: %1").arg(name);
    m_modalNames << name;
    if (!m_modals.empty()) {
        ModalScript script = std::move(m_modals.front());
        m_modals.pop_front();
        const int result = script(dialog);
        // Setting the result lets code that reads dialog.result() afterwards see the script's
        // answer.
        dialog.setResult(result);
        return result;
    }
    if (m_realModals)
        return dialog.exec();
    // No script and no real run: accepted without ever being shown.
    dialog.setResult(QDialog::Accepted);
    return QDialog::Accepted;
}

void RecordingDialogs::beep(BeepKind kind) {
    m_log << (kind == BeepKind::Error ? QStringLiteral("beep error")
                                      : QStringLiteral("beep default"));
    m_beeps << kind;
}

// Only the records go; queued answers, files, scripts, flags and the hook stay.
void RecordingDialogs::clear() {
    m_messages.clear();
    m_fileDialogs.clear();
    m_waits.clear();
    m_modalNames.clear();
    m_beeps.clear();
    m_log.clear();
}

QCoro::Task<Answer> RecordingDialogs::ask(SequenceWaits& waits, MessageKind kind,
                                          const QString& caption, const QString& text,
                                          MessageButtons buttons) {
    // Ended waits answer Cancel and record nothing.
    if (waits.ended())
        co_return Answer::Cancel;
    co_return message(kind, caption, text, buttons);
}

QCoro::Task<int> RecordingDialogs::openModal(SequenceWaits& waits, QDialog& dialog) {
    if (waits.ended())
        co_return int(QDialog::Rejected);
    co_return execModal(dialog);
}

QCoro::Task<QString> RecordingDialogs::chooseFile(SequenceWaits& waits,
                                                  const FileDialogRequest& request) {
    if (waits.ended())
        co_return QString();
    co_return fileDialog(request);
}

} // namespace vtx
