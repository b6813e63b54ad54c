#pragma once

#include "manager/tools/core/filelistrange.h"

#include <QDialog>

#include <array>
#include <memory>

class QLineEdit;
namespace Ui {
class TCreatelf;
}
namespace vtx {
class Dialogs;
}

// "Create File List": appends a site line ("10.0.0.5 SA") for every address of a range in one
// /24 network to a site file chosen in the save dialog. Made once with the main window, so the
// edits keep what was typed between openings. A range that cannot be written (no type chosen,
// no address) is said and the window stays open; different networks write nothing, silently.
class TCreatelf : public QDialog {
    Q_OBJECT

public:
    explicit TCreatelf(vtx::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TCreatelf() override;

    const Ui::TCreatelf& form() const { return *ui; }

    void OKBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EditIp1Change(QLineEdit* edit);
    filelist::Octets from() const;
    filelist::Octets to() const;
    QString chooseFile() const;

    std::unique_ptr<Ui::TCreatelf> ui;
    vtx::Dialogs& m_dialogs;
    // The edits in the order the focus moves through them.
    std::array<QLineEdit*, 8> m_edits{};
};
