#include "manager/platform/qtdialogs.h"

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
    return QMessageBox::NoIcon;
}

} // namespace

Answer QtDialogs::message(MessageKind kind, const QString& caption, const QString& text,
                          MessageButtons buttons) {
    QMessageBox box(iconFor(kind), caption.isEmpty() ? defaultCaption(kind) : caption, text,
                    QMessageBox::NoButton, m_parent);
    // The texts are plain; never let one be read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(buttons == MessageButtons::OkCancel
                               ? QMessageBox::Ok | QMessageBox::Cancel
                               : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(buttons == MessageButtons::OkCancel ? QMessageBox::Cancel
                                                            : QMessageBox::Ok);
    const int result = box.exec();
    return result == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

QString QtDialogs::fileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(m_parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = request.mode == FileDialogRequest::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    if (save && !request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setDirectory(request.directory.isEmpty() ? QDir::currentPath() : request.directory);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void QtDialogs::showWait(const QString& text, int tickMs) {
    TFormDelay wait(m_parent);
    wait.setText(text);
    wait.setTickInterval(tickMs);
    wait.exec();
}

std::unique_ptr<QDialog> QtDialogs::openWait(const QString& text, int tickMs) {
    auto wait = std::make_unique<TFormDelay>(m_parent);
    wait->setText(text);
    wait->setTickInterval(tickMs);
    wait->setWindowModality(Qt::ApplicationModal);
    wait->show();
    return wait;
}

int QtDialogs::execModal(QDialog& dialog) {
    return dialog.exec();
}

void QtDialogs::beep(BeepKind) {
    QApplication::beep();
}

} // namespace vtx
