#pragma once

#include "manager/session/monitorreply.h"
#include "manager/snmp/pendingrequests.h"

#include <QObject>
#include <QString>

class UnitSession;
class RequestBindings;
class TSnmpPlus;
struct MainView;
namespace vtx {
class Dialogs;
}

// "Import Event Log file": asks the current unit for its event log (one text value) through
// SnmpEventLog and saves it as an event-log file: "Error Log File:" and the log, each line
// ended by CR LF. Every press is a request of its own, and every reply opens the save dialog
// once.
class EventLogImport : public QObject {
    Q_OBJECT

public:
    // Takes over SnmpEventLog's receive and send events and the button's clicks. Every
    // reference must outlive this.
    EventLogImport(const MainView& view, UnitSession& unit, vtx::Dialogs& dialogs,
                   TSnmpPlus& SnmpEventLog, RequestBindings& bindings, QObject* parent = nullptr);
    // Its component's events end with it.
    ~EventLogImport() override;

    void Import_event_log_fileClick();
    void SnmpEventLogRecv(const MonitorReply& reply);
    void SnmpEventLogSend(int RequestID);

    // Writes the event-log file; false when it could not be written, with the reason in `why`
    // when given.
    static bool writeFile(const QString& path, const QByteArray& log, QString* why = nullptr);
    // The message of a failed save: %1 the file, %2 why.
    static QString saveFailedText();

private:
    // The work of a reply, outside the library's callback: messages and the save dialog.
    void invalidReply();
    void save(const QByteArray& log);

    const MainView& m_view;
    UnitSession& m_unit;
    vtx::Dialogs& m_dialogs;
    TSnmpPlus& m_component;
    RequestBindings& m_bindings;
    PendingRequests m_pending;
    int m_requestId = 0;
};
