/*
 * Switches the unit's access level from the Tf_access dialog by writing one of three SNMP objects,
 * then waits for the unit's answer, reads the unit again and warns when the switch was not taken.
 * b_accessClickTask runs under the operation gate. It opens the dialog at the current level and
 * either sends one set itself or, in multiple configuration, hands a job with the same binding to
 * the multiple-configuration runner. While the dialog is open, m_dialogWaits lets
 * installerPassword send a new installer password on the same waits. setAnswer polls for the reply
 * to either write.
 */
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
    // True where the level's password is the value written.
    bool withPassword;
    const char* summary;
};
// Any level without an entry here makes levelWrite return nullptr, and the click task then sends
// nothing.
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
    // User writes integer 1 and ignores the password. The other levels send the password as an
    // octet string of its Latin-1 bytes.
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
        // Made on first use. Its callback starts installerPassword as a task through the gate when
        // the dialog's password Apply is pressed.
        m_dialog = std::make_unique<Tf_access>(
            [this](const QString& password) { m_c.gate.start(installerPassword(password)); },
            &m_c.view.window);
    }
    return *m_dialog;
}

QCoro::Task<> AccessRights::b_accessClickTask() {
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::AccessRights);
    // When the gate gives no run, the click does nothing and no dialog is shown.
    if (!run)
        co_return;
    Tf_access& dialog = ensureDialog();
    dialog.chosenLevel = int(m_c.unit.accessLevel());
    // Set before the modal opens and cleared after it, so installerPassword acts only while this
    // dialog is up. While it is null, the password Apply sends nothing.
    m_dialogWaits = &run->waits();
    // Whoever shows the dialog, it goes when the operation ends.
    const QMetaObject::Connection ended =
        connect(&run->waits(), &vtx::SequenceWaits::endedNow, &dialog, &QDialog::reject);
    const int result = co_await m_c.dialogs.openModal(run->waits(), dialog);
    disconnect(ended);
    m_dialogWaits = nullptr;
    // A cancel, or the run ending while the dialog was open, sends nothing.
    if (result != QDialog::Accepted || run->ended())
        co_return;

    const LevelWrite* write = levelWrite(dialog.chosenLevel);
    if (!write)
        co_return;
    // In multiple configuration nothing is sent to the current unit. handOff builds the job from
    // the same level and password.
    if (m_c.multipleMode()) {
        co_await handOff(*run, dialog.chosenLevel, dialog.password);
        co_return;
    }
    const int chosen = dialog.chosenLevel;
    const SetBinding binding = bindingFor(*write, dialog.password);
    // Only User's binding is an integer. The others are sent as text made back from their Latin-1
    // bytes.
    if (binding.type == SNMP_TYPE_INTEGER)
        m_c.sets.SendSingleSet(UnitSets::kConfigurationCategory, binding.oid, binding.integer);
    else
        m_c.sets.SendSingleSet(UnitSets::kConfigurationCategory, binding.oid,
                               QString::fromLatin1(binding.octets));
    // Waits kAfterSetMs (300 ms) after sending before looking for the answer. False means the
    // run's waits ended, and the task stops.
    const bool going = co_await run->waits().sleep(kAfterSetMs);
    if (!going)
        co_return;
    const std::optional<UnitSets::Answer> answer = co_await setAnswer(run->waits());
    if (!answer)
        co_return;
    // Only the grid's selection reads the unit again; the list's does nothing.
    const mib::AccessLevel before = m_c.unit.accessLevel();
    const QString address = m_c.unit.address();
    const bool reread = co_await m_c.rereadInFront(*run);
    if (!reread || run->ended())
        co_return;
    // A refusal is said: the unit answered with an error, or still grants another level.
    const QString level = mib::accessLevelText(chosen);
    QString refusal;
    if (!answer->answered)
        refusal = noAnswerText().arg(level);
    else if (answer->snmpError != 0)
        refusal = refusedText().arg(level).arg(answer->snmpError);
    else if (m_c.unit.address() == address && m_c.unit.accessLevel() != mib::AccessLevel(chosen) &&
             m_c.unit.accessLevel() == before && m_c.unit.firmware5())
        refusal = unchangedText().arg(level, mib::accessLevelText(int(before)));
    if (!refusal.isEmpty())
        co_await m_c.dialogs.tell(run->waits(), vtx::MessageKind::Warning, refusal);
}

QString AccessRights::refusedText() {
    return QStringLiteral("The unit refused the switch to %1 rights (error status %2): the "
                          "password may be wrong.");
}

QString AccessRights::noAnswerText() {
    return QStringLiteral("The unit did not answer the switch to %1 rights.");
}

QString AccessRights::unchangedText() {
    return QStringLiteral("The switch to %1 rights was not made: the unit still grants %2 "
                          "rights.");
}

QString AccessRights::passwordRefusedText() {
    return QStringLiteral("The unit refused the new installer password (error status %1).");
}

QString AccessRights::passwordNoAnswerText() {
    return QStringLiteral("The unit did not answer the new installer password.");
}

QCoro::Task<std::optional<UnitSets::Answer>> AccessRights::setAnswer(vtx::SequenceWaits& waits) {
    constexpr int category = UnitSets::kConfigurationCategory;
    // Polls in kAfterSetMs steps until an answer to the category arrived or kAnswerWaitMs passed.
    // With 300 and 3000 that is at most ten sleeps (waited 0, 300, …, 2700).
    for (int waited = 0; !m_c.sets.answerTo(category).answered && waited < kAnswerWaitMs;
         waited += kAfterSetMs) {
        const bool going = co_await waits.sleep(kAfterSetMs, m_c.sets.replyArrived());
        if (!going)
            co_return std::nullopt;
    }
    // Returns the answer even when none came, and the caller tells that case by answered being
    // false.
    co_return m_c.sets.answerTo(category);
}

QCoro::Task<> AccessRights::installerPassword(QString password) {
    vtx::SequenceWaits* waits = m_dialogWaits;
    // Null when no b_accessClickTask has its dialog open.
    if (!waits)
        co_return;
    // An empty password is refused with a message and nothing is sent.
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
    const std::optional<UnitSets::Answer> answer = co_await setAnswer(*waits);
    if (!answer)
        co_return;
    if (!answer->answered)
        co_await m_c.dialogs.tell(*waits, vtx::MessageKind::Warning, passwordNoAnswerText());
    else if (answer->snmpError != 0)
        co_await m_c.dialogs.tell(*waits, vtx::MessageKind::Warning,
                                  passwordRefusedText().arg(answer->snmpError));
    else
        m_c.dialogs.beep();
}

QCoro::Task<> AccessRights::handOff(OperationGate::Run& run, int level, QString password) {
    const QStringList devices =
        selectedDeviceLines(*m_c.view.units.lbHosts, DeviceOrder::FirstLast);
    // With no selected units the user is told and no job is made.
    if (devices.isEmpty()) {
        co_await m_c.dialogs.tell(run.waits(), vtx::MessageKind::Information,
                                  UnitApply::selectDevicesText());
        co_return;
    }
    // Not checked for null here, because b_accessClickTask calls handOff only after levelWrite
    // found the level.
    const LevelWrite* write = levelWrite(level);
    MultipleJob job;
    job.summary = {QString::fromLatin1(write->summary)};
    job.devices = devices;
    job.variables = {bindingFor(*write, password)};
    // Access-right jobs leave the units without a reset.
    job.resetUnits = false;
    co_await m_c.multiple.run(run.waits(), std::move(job));
}
