/*
 * Starts the firmware-upgrade program and hands it the send list through the shared block.
 * rx_tftpClick checks the program lock, starts the program detached and checks the block. It then
 * leaves handOffAfterStart to m_sequences, which pauses 2 s, fills the block and pauses 1 s before
 * sending the notification. Every pause goes through m_pause and the waits of m_sequences, so
 * ending those waits stops the hand-off between steps.
 */
#include "manager/tools/firmwarehandoff.h"

#include "manager/platform/dialogs.h"
#include "manager/platform/system.h"
#include "manager/tools/core/handoffblock.h"
#include "manager/tools/core/notification.h"
#include "manager/tools/core/notificationsender.h"
#include "manager/tools/core/programlock.h"

#include <QCoreApplication>
#include <QProcess>

FirmwareHandOff::FirmwareHandOff(vtx::Dialogs& dialogs, Context context, Names names,
                                 QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_context(std::move(context)), m_names(std::move(names)),
      m_pause([](vtx::SequenceWaits& waits, int ms) { return waits.sleep(ms); }) {
    if (m_names.block.isEmpty())
        m_names.block = QString::fromLatin1(handoff::kBlockName);
    if (m_names.channel.isEmpty())
        m_names.channel = QString::fromLatin1(handoff::kNotificationChannel);
    if (m_names.program.isEmpty())
        m_names.program = vtx::ProgramDirectory() + QStringLiteral("tftp_vt");
    // The size is set before the name because the block opens only once both are set. This first
    // call therefore opens nothing.
    SharedMemory1.setBlockSize(handoff::kBlockSize);
    SharedMemory1.setBlockName(m_names.block);
    // A block that fails to open is reported once here and again at each blockReady check.
    if (!SharedMemory1.error().isEmpty())
        m_dialogs.error(SharedMemory1.error());
}

qint64 FirmwareHandOff::senderId() {
    return QCoreApplication::applicationPid();
}

bool FirmwareHandOff::blockReady() {
    if (SharedMemory1.isOpen())
        return true;
    m_dialogs.error(SharedMemory1.error());
    return false;
}

void FirmwareHandOff::rx_tftpClick() {
    // When the program is in use or the block is not open, no hand-off sequence is started.
    if (!startProgram())
        return;
    m_sequences.start(handOffAfterStart());
}

bool FirmwareHandOff::startProgram() {
    if (ProgramLock::inUse(m_names.program)) {
        m_dialogs.warning(QStringLiteral("Application ") + m_names.program +
                          QStringLiteral(" in use "));
        return false;
    }
    // A missing program goes unnoticed; the hand-off still goes out.
    QProcess::startDetached(m_names.program, {}, QString());
    return blockReady();
}

QCoro::Task<> FirmwareHandOff::handOffAfterStart() {
    // The send list is read before the pause, so rows changed during the 2 s do not go out.
    const QStringList lines = m_context.sendList();
    const bool waited = co_await m_pause(m_sequences.waits(), kStartWaitMs);
    // An empty list sends nothing, and neither does a pause ended early.
    if (!waited || lines.isEmpty())
        co_return;
    [[maybe_unused]] const bool handedOver = co_await handOver(lines);
}

QCoro::Task<bool> FirmwareHandOff::handOver(QStringList lines) {
    // The block is filled before the 1 s pause, so the text is in place when the notification
    // goes.
    fillBlock(lines);
    const bool waited = co_await m_pause(m_sequences.waits(), kNotifyWaitMs);
    if (!waited)
        co_return false;
    co_return co_await notify();
}

void FirmwareHandOff::fillBlock(const QStringList& lines) {
    // The write cuts the text to one byte less than the block size, leaving room for the NUL.
    SharedMemory1.write(handoff::blockText(lines, m_context.community()));
}

QCoro::Task<bool> FirmwareHandOff::notify() {
    // The sender and the wakeup live in the coroutine frame, so they last until the wait returns.
    NotificationSender sender;
    vtx::Wakeup done;
    connect(&sender, &NotificationSender::finished, &done, &vtx::Wakeup::wake);
    sender.send(m_names.channel, senderId());
    // The wait ends when finished wakes done, or after kDeliveryLimitMs at most.
    const bool waited = co_await m_sequences.waits().sleep(kDeliveryLimitMs, done);
    co_return waited;
}
