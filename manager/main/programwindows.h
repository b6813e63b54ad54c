#pragma once

#include "manager/main/closingsequence.h"
#include "manager/platform/qtdialogs.h"

#include <QStringList>

#include <memory>

class TMainSnmpManagerForm;
class Tf_NAD;

// The program's windows, created in their fixed order when the program starts and destroyed
// in the reverse order when it ends.
class ProgramWindows {
public:
    static constexpr char kApplicationTitle[] = "TamlinCONFIG Veyra";

    ProgramWindows(QStringList arguments, Terminator terminate);
    ~ProgramWindows();

    TMainSnmpManagerForm& mainForm() { return *m_main; }

private:
    vtx::QtDialogs m_dialogs;
    std::unique_ptr<TMainSnmpManagerForm> m_main;
    // The set-IP dialog (TSetIpDlg) and the multiple-configuration window (Tf_multiple) are
    // created here, before the discovery settings window.
    std::unique_ptr<Tf_NAD> m_nad;
};
