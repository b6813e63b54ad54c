/*
 * The real dialogs. The blocking forms build a message box or Qt's file dialog and exec() it; the
 * awaited forms build the same window through the same setup helpers and pass it to openModal(),
 * which opens it window-modally and suspends the sequence on its waits until the window finishes
 * or the waits end. Wait windows are TFormDelay, run with exec() or shown and handed back to the
 * caller.
 */
#include "manager/platform/qtdialogs.h"

#include "manager/platform/sequencewaits.h"
#include "manager/platform/tformdelay.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace vtx {
namespace {

QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // A value outside the enumerators shows no icon.
    return QMessageBox::NoIcon;
}

void setUpBox(QMessageBox& box, MessageKind kind, const QString& caption, const QString& text,
              MessageButtons buttons) {
    box.setIcon(iconFor(kind));
    box.setWindowTitle(caption.isEmpty() ? defaultCaption(kind) : caption);
    box.setText(text);
    // The texts are plain; never let one be read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(buttons == MessageButtons::OkCancel
                               ? QMessageBox::Ok | QMessageBox::Cancel
                               : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape presses Cancel when there is one; on an OK-only box it presses OK, so the answer is
    // still Ok.
    box.setEscapeButton(buttons == MessageButtons::OkCancel ? QMessageBox::Cancel
                                                            : QMessageBox::Ok);
}

void setUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(request.title);
    // Qt's own dialog, so options such as DontConfirmOverwrite and selectedFiles() behave the same
    // on every platform.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = request.mode == FileDialogRequest::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving, or opening without mustExist, accepts any typed name, so a path that does not exist
    // yet comes back and the caller checks it.
    dialog.setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    if (save && !request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtNameFilters(request.filter);
    // An empty filter list leaves Qt's default filter in place.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setDirectory(request.directory.isEmpty() ? QDir::currentPath() : request.directory);
}

QString chosenFile(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    // An empty selection gives the same empty text as a cancel.
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

Answer QtDialogs::message(MessageKind kind, const QString& caption, const QString& text,
                          MessageButtons buttons) {
    QMessageBox box(m_parent);
    setUpBox(box, kind, caption, text, buttons);
    const int result = box.exec();
    // Anything but OK, closing the box included, counts as Cancel.
    return result == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

QString QtDialogs::fileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(m_parent);
    setUpFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return chosenFile(dialog);
}

QCoro::Task<Answer> QtDialogs::ask(SequenceWaits& waits, MessageKind kind, const QString& caption,
                                   const QString& text, MessageButtons buttons) {
    // The box lives in the coroutine frame, so it stays alive across the suspension in
    // openModal().
    QMessageBox box(m_parent);
    setUpBox(box, kind, caption, text, buttons);
    const int result = co_await openModal(waits, box);
    co_return result == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

QCoro::Task<QString> QtDialogs::chooseFile(SequenceWaits& waits,
                                           const FileDialogRequest& request) {
    QFileDialog dialog(m_parent);
    setUpFileDialog(dialog, request);
    const int result = co_await openModal(waits, dialog);
    co_return result == QDialog::Accepted ? chosenFile(dialog) : QString();
}

QCoro::Task<int> QtDialogs::openModal(SequenceWaits& waits, QDialog& dialog) {
    // Ended waits: the dialog is never opened.
    if (waits.ended())
        co_return QDialog::Rejected;
    Wakeup closed;
    int result = QDialog::Rejected;
    const QMetaObject::Connection finished =
        QObject::connect(&dialog, &QDialog::finished, &closed, [&result, &closed](int r) {
            result = r;
            closed.wake();
        });
    // Ended meanwhile: the window goes at once, before the sequence resumes.
    const QMetaObject::Connection ended =
        QObject::connect(&waits, &SequenceWaits::endedNow, &dialog, &QDialog::reject);
    dialog.open();
    // until() reports false when the waits ended first; the reject() connected above may already
    // have set a result, but ended waits always yield Rejected.
    const bool answered = co_await waits.until(closed);
    QObject::disconnect(finished);
    QObject::disconnect(ended);
    co_return answered ? result : int(QDialog::Rejected);
}

void QtDialogs::showWait(const QString& text, int tickMs) {
    // exec() returns only when the window has closed itself.
    TFormDelay wait(m_parent);
    wait.setText(text);
    wait.setTickInterval(tickMs);
    wait.exec();
}

std::unique_ptr<QDialog> QtDialogs::openWait(const QString& text, int tickMs) {
    auto wait = std::make_unique<TFormDelay>(m_parent);
    wait->setText(text);
    wait->setTickInterval(tickMs);
    // Shown without exec(), so the caller keeps running; the window lasts until the caller drops
    // the pointer.
    wait->setWindowModality(Qt::ApplicationModal);
    wait->show();
    return wait;
}

int QtDialogs::execModal(QDialog& dialog) {
    return dialog.exec();
}

// The kind is ignored; Qt has a single system beep.
void QtDialogs::beep(BeepKind) {
    QApplication::beep();
}

} // namespace vtx
