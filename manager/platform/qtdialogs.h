#pragma once

#include "manager/platform/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace vtx {

// The real dialogs: QMessageBox, QFileDialog (Qt's own, so that it behaves alike everywhere and
// a test can drive it), the TFormDelay wait window, QDialog::exec or open() and
// QApplication::beep. Message boxes and file dialogs are centred on the parent window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParentWidget(QWidget* parent) { m_parent = parent; }

    Answer message(MessageKind kind, const QString& caption, const QString& text,
                   MessageButtons buttons) override;
    QString fileDialog(const FileDialogRequest& request) override;
    void showWait(const QString& text, int tickMs) override;
    std::unique_ptr<QDialog> openWait(const QString& text, int tickMs) override;
    int execModal(QDialog& dialog) override;
    void beep(BeepKind kind = BeepKind::Default) override;
    [[nodiscard]] QCoro::Task<Answer> ask(SequenceWaits& waits, MessageKind kind,
                                          const QString& caption, const QString& text,
                                          MessageButtons buttons) override;
    [[nodiscard]] QCoro::Task<int> openModal(SequenceWaits& waits, QDialog& dialog) override;
    [[nodiscard]] QCoro::Task<QString> chooseFile(SequenceWaits& waits,
                                                  const FileDialogRequest& request) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace vtx
