#include "manager/main/access/accessrights.h"

#include "manager/main/access/tf_access.h"
#include "manager/main/applying/unitapply.h"
#include "manager/session/unitsession.h"
#include "manager/views/mainview.h"
#include "manager/mib/mib.h"
#include "manager/platform/dialogs.h"
#include "manager/session/unitsets.h"
#include "manager/tools/tf_multiple.h"

#include <QCheckBox>

namespace {

// The variable that switches to a level, and its summary line in multiple configuration.
struct LevelWrite {
    int level;
    std::string_view object;
    bool withPassword;
    const char* summary;
};
constexpr LevelWrite kLevelWrites[] = {
    {int(mib::AccessLevel::User), "sysChangeRightsToUSER", false, "Change access rights to USER"},
    {int(mib::AccessLevel::Installer), "sysChangeRightsToINSTALLER", true,
     "Change access rights to INSTALLER"},
    {int(mib::AccessLevel::Technician), "sysChangeRightsToTECHNICIAN", true,
     "Change access rights to TECHNICIAN"},
};

const LevelWrite* levelWrite(int level) {
    for (const LevelWrite& w : kLevelWrites) {
        if (w.level == level)
            return &w;
    }
    return nullptr;
}

SetBinding bindingFor(const LevelWrite& w, const QString& password) {
    const QString oid = mib::oidOf(w.object);
    return w.withPassword ? SetBinding::octetString(oid, password.toLatin1())
                          : SetBinding::integerValue(oid, 1);
}

} // namespace

AccessRights::AccessRights(UnitWriteContext context, QObject* parent)
    : QObject(parent), m_c(std::move(context)) {}

AccessRights::~AccessRights() = default;

void AccessRights::freeDialog() {
    m_dialog.reset();
}

Tf_access& AccessRights::ensureDialog() {
    if (!m_dialog) {
        m_dialog = std::make_unique<Tf_access>(
            [this](const QString& password) { m_c.gate.start(installerPassword(password)); },
            &m_c.view.window);
    }
    return *m_dialog;
}

QCoro::Task<> AccessRights::b_accessClickTask() {
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::AccessRights);
    if (!run)
        co_return;
    Tf_access& dialog = ensureDialog();
    dialog.chosenLevel = int(m_c.unit.accessLevel());
    m_dialogWaits = &run->waits();
    // Whoever shows the dialog, it goes when the operation ends.
    const QMetaObject::Connection ended =
        connect(&run->waits(), &vtx::SequenceWaits::endedNow, &dialog, &QDialog::reject);
    const int result = co_await m_c.dialogs.openModal(run->waits(), dialog);
    disconnect(ended);
    m_dialogWaits = nullptr;
    if (result != QDialog::Accepted || run->ended())
        co_return;

    const LevelWrite* write = levelWrite(dialog.chosenLevel);
    if (!write)
        co_return;
    if (m_c.multipleMode()) {
        co_await handOff(*run, dialog.chosenLevel, dialog.password);
        co_return;
    }
    const SetBinding binding = bindingFor(*write, dialog.password);
    if (binding.type == SNMP_TYPE_INTEGER)
        m_c.sets.SendSingleSet(UnitSets::kConfigurationCategory, binding.oid, binding.integer);
    else
        m_c.sets.SendSingleSet(UnitSets::kConfigurationCategory, binding.oid,
                               QString::fromLatin1(binding.octets));
    const bool going = co_await run->waits().sleep(kAfterSetMs);
    if (!going)
        co_return;
    // Only the grid's selection reads the unit again; the list's does nothing.
    co_await m_c.rereadInFront(*run);
}

QCoro::Task<> AccessRights::installerPassword(QString password) {
    vtx::SequenceWaits* waits = m_dialogWaits;
    if (!waits)
        co_return;
    if (password.isEmpty()) {
        co_await m_c.dialogs.tell(*waits, vtx::MessageKind::Information,
                                  Tf_access::emptyPasswordText());
        co_return;
    }
    m_c.sets.SendSingleSet(UnitSets::kConfigurationCategory,
                           mib::oidOf("sysChangeInstallerPassword"), password);
    const bool going = co_await waits->sleep(kAfterSetMs);
    if (!going)
        co_return;
    m_c.dialogs.beep();
}

QCoro::Task<> AccessRights::handOff(OperationGate::Run& run, int level, QString password) {
    const QStringList devices =
        selectedDeviceLines(*m_c.view.units.lbHosts, DeviceOrder::FirstLast);
    if (devices.isEmpty()) {
        co_await m_c.dialogs.tell(run.waits(), vtx::MessageKind::Information,
                                  UnitApply::selectDevicesText());
        co_return;
    }
    const LevelWrite* write = levelWrite(level);
    MultipleJob job;
    job.summary = {QString::fromLatin1(write->summary)};
    job.devices = devices;
    job.variables = {bindingFor(*write, password)};
    job.resetUnits = false;
    co_await m_c.multiple.run(run.waits(), std::move(job));
}
