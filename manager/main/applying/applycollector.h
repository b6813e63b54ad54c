#pragma once

#include "manager/snmp/setbindings.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <string_view>

class ApplyControls;
namespace vtx {
class Dialogs;
}

// Walks the apply table in its order and turns every changed control into the bindings to
// write and the lines of the multiple-configuration summary. Input that cannot be written as
// it stands (a number that is not whole, a MAC pair that is not hexadecimal, an address that is
// not dotted-decimal) stops the walk at its row with a message, so that nothing is sent.
class ApplyCollector {
public:
    enum class Outcome { Collected, Cancelled, BadInput, TooMany };
    struct Result {
        Outcome outcome = Outcome::Collected;
        QList<SetBinding> bindings;
        QStringList summary;
    };

    static QString ipStackQuestion();
    static QString tooManyText(qsizetype count);

    ApplyCollector(const ApplyControls& controls, vtx::Dialogs& dialogs);

    // `marked`: whether the control of that name carries its change mark. `multiple`:
    // multiple configuration (EditIp1 is left out).
    Result collect(const std::function<bool(std::string_view)>& marked, bool multiple) const;

private:
    const ApplyControls& m_controls;
    vtx::Dialogs& m_dialogs;
};
