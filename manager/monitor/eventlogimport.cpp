#include "manager/monitor/eventlogimport.h"

#include "manager/session/unitsession.h"
#include "manager/views/mainview.h"
#include "manager/platform/dialogs.h"
#include "manager/snmp/tsnmpplus.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>

EventLogImport::EventLogImport(const MainView& view, UnitSession& unit, vtx::Dialogs& dialogs,
                               TSnmpPlus& SnmpEventLog, RequestBindings& bindings, QObject* parent)
    : QObject(parent), m_view(view), m_unit(unit), m_dialogs(dialogs), m_component(SnmpEventLog),
      m_bindings(bindings) {
    connect(m_view.snmp.Import_event_log_file, &QPushButton::clicked, this,
            &EventLogImport::Import_event_log_fileClick);
    m_component.OnRecv =
        receiveReplies([this](const MonitorReply& reply) { SnmpEventLogRecv(reply); });
    m_component.OnSend = [this](TSnmpPlus*, int RequestID) { SnmpEventLogSend(RequestID); };
}

EventLogImport::~EventLogImport() {
    m_component.OnRecv = nullptr;
    m_component.OnSend = nullptr;
}

void EventLogImport::SnmpEventLogSend(int RequestID) {
    // The next request goes on after the last one sent. The send event comes after the next
    // press may have been counted already: it must not take the identifier back, or two presses
    // would carry one identifier and their replies could not be told apart.
    m_requestId = qMax(m_requestId, RequestID + 1);
}

void EventLogImport::Import_event_log_fileClick() {
    if (m_view.ip.EditIp1->text().isEmpty()) {
        m_dialogs.information(QStringLiteral("Please select a device"));
        return;
    }
    const int id = m_requestId;
    ++m_requestId;
    m_pending.sent(id, m_unit.address());
    sendRequest(m_component, m_bindings, RequestKind::Get, m_unit.address(), m_unit.community(), id,
                mib::batchOids(mib::ReadBatch::EventLog, m_unit.context()));
}

void EventLogImport::SnmpEventLogRecv(const MonitorReply& reply) {
    if (!m_pending.acceptOne(reply.requestId, reply.from, reply.fromPort))
        return;
    const QList<mib::BatchItem> asked = mib::batch(mib::ReadBatch::EventLog, m_unit.context());
    // The message and the dialog are modal: they run after the library's callback returns.
    if (reply.snmpError != 0 || !reply.isOctets(0) || asked.isEmpty() ||
        reply.oid(0) != asked.first().oid()) {
        QMetaObject::invokeMethod(this, &EventLogImport::invalidReply, Qt::QueuedConnection);
        return;
    }
    if (reply.nObjects != 1)
        return;
    QByteArray log = reply.octetsAt(0);
    // The text ends at the first NUL.
    if (const qsizetype nul = log.indexOf('\0'); nul >= 0)
        log.truncate(nul);
    QMetaObject::invokeMethod(
        this, [this, log] { save(log); }, Qt::QueuedConnection);
}

void EventLogImport::invalidReply() {
    m_dialogs.information(QStringLiteral("Invalid response from host."));
}

QString EventLogImport::saveFailedText() {
    return QStringLiteral("Unable to save the event log to %1: %2\nChoose another file to keep "
                          "it.");
}

void EventLogImport::save(const QByteArray& log) {
    vtx::FileDialogRequest request;
    request.mode = vtx::FileDialogRequest::Save;
    request.defaultSuffix = QStringLiteral("imp");
    request.filter = QStringLiteral("Vtx Import File |*.imp");
    // The log is kept until it is written or the user gives it up (cancels the dialog).
    for (;;) {
        const QString path = m_dialogs.fileDialog(request);
        if (path.isEmpty())
            return;
        QString why;
        if (writeFile(path, log, &why))
            return;
        m_dialogs.error(saveFailedText().arg(path, why));
        request.directory = QFileInfo(path).absolutePath();
    }
}

bool EventLogImport::writeFile(const QString& path, const QByteArray& log, QString* why) {
    // A file that cannot be written leaves nothing behind, and an existing one is replaced.
    QSaveFile file(path);
    const auto fail = [&] {
        if (why)
            *why = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    const QByteArray content = "Error Log File:\r\n" + log + "\r\n";
    // Flushed before the commit: a full disk may show only then, and commit() does not always
    // tell.
    if (file.write(content) != content.size() || !file.flush())
        return fail();
    if (!file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}
