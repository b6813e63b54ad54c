#pragma once

#include "manager/platform/sequencescope.h"
#include "manager/platform/sequencewaits.h"
#include "manager/tools/core/tsharedmemory.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

namespace vtx {
class Dialogs;
}

// The hand-off of units to the firmware-upgrade program: starting the program beside the
// manager (unless it runs already), filling the shared block with unit lines and the community,
// and notifying the program. The block is opened when this object is made and kept while it
// lives; the automatic hand-off after the start and the Send window's hand-offs all go through
// it. Their sequences are kept by this object's scope and wait on its waits, which end when it
// goes.
class FirmwareHandOff : public QObject {
    Q_OBJECT

public:
    static constexpr int kStartWaitMs = 2000;
    static constexpr int kNotifyWaitMs = 1000;
    // The program closes the channel's connection as soon as it has read the block; one that
    // hangs is not waited for longer than this.
    static constexpr int kDeliveryLimitMs = 10000;

    // Where the hand-off goes; tests give names of their own.
    struct Names {
        QString block;   // the shared block's name ("XXX" when empty)
        QString channel; // the notification channel ("Veyra IP message" when empty)
        QString program; // the program's path (ProgramDirectory() + "tftp_vt" when empty)
    };
    struct Context {
        std::function<QStringList()> sendList; // rebuilds the send list
        std::function<QString()> community;    // the text of the community box
    };
    // Every pause of the hand-off goes through this; tests replace it to see and pace them.
    using Pause = std::function<vtx::WaitAwaitable(vtx::SequenceWaits& waits, int ms)>;

    // Opens the block; when that fails, its message is shown at once.
    FirmwareHandOff(vtx::Dialogs& dialogs, Context context, Names names = {},
                    QObject* parent = nullptr);

    QStringList sendList() const { return m_context.sendList(); }

    // "Firmware Upgrade": the start of the program, then the automatic hand-off, which runs on
    // by itself.
    void rx_tftpClick();
    // Starts the program unless it runs already (then the "in use" warning). False when nothing
    // was started or the block is not there to hand units over.
    bool startProgram();
    // The automatic hand-off: with the send list as it is now, after 2 s, unless it is empty,
    // the block is filled with all of it and notified.
    [[nodiscard]] QCoro::Task<> handOffAfterStart();
    // Fills the block with `lines` and the community, waits 1 s and notifies. False when the
    // waits were ended (this object goes, the program quits).
    [[nodiscard]] QCoro::Task<bool> handOver(QStringList lines);
    // Keeps a sequence that waits on hand-offs (the Send window's) until it returns.
    void start(QCoro::Task<> sequence) { m_sequences.start(std::move(sequence)); }
    // Whether a hand-off can go: the block is open. Otherwise its message is shown again.
    bool blockReady();
    // The sender id the program receives: the manager's process id.
    static qint64 senderId();

    void setPause(Pause pause) { m_pause = std::move(pause); }

private:
    void fillBlock(const QStringList& lines);
    [[nodiscard]] QCoro::Task<bool> notify();

    vtx::Dialogs& m_dialogs;
    Context m_context;
    Names m_names;
    TSharedMemory SharedMemory1;
    Pause m_pause;
    // Last, so that it goes first: a hand-off that still waits returns while all it uses is here.
    vtx::SequenceScope m_sequences;
};
