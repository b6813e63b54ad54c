/*
 * Shared pieces behind the Dialogs interface: the awaited confirmation built on ask(), the wait
 * window's span, each message kind's caption and log name, and the conversion of a
 * "Description|patterns" filter into Qt name filters. The implementations use these, so real and
 * recorded dialogs give identical captions and spans.
 */
#include "manager/platform/dialogs.h"

#include "manager/platform/sequencewaits.h"
#include "manager/platform/tformdelay.h"

#include <QDialog>

namespace vtx {

// Passes an empty caption so the implementation shows "Confirm"; any answer but Ok, including the
// Cancel a sequence gets once its waits have ended, gives false.
QCoro::Task<bool> Dialogs::confirmIn(SequenceWaits& waits, const QString& text) {
    const Answer answer =
        co_await ask(waits, MessageKind::Confirmation, {}, text, MessageButtons::OkCancel);
    co_return answer == Answer::Ok;
}

// A tick of 0 or less, say -3, becomes TFormDelay::defaultTickMs; the span is the tick times the
// integer quotient 100 / TFormDelay::step.
int waitWindowSpanMs(int tickMs) {
    const int tick = tickMs > 0 ? tickMs : TFormDelay::defaultTickMs;
    return tick * (100 / TFormDelay::step);
}

QString defaultCaption(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    // Reached only for a value outside the enumerators, which gets an empty caption.
    return {};
}

const char* kindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return "information";
    case MessageKind::Warning:
        return "warning";
    case MessageKind::Error:
        return "error";
    case MessageKind::Confirmation:
        return "confirmation";
    }
    return "";
}

// Parts pair up as description, patterns: "Site|*.ste|All| *.a ; ;*.b|Odd" gives "Site (*.ste)"
// and "All (*.a *.b)"; the unpaired "Odd" fails i + 1 < size, a pair with no patterns is skipped,
// and an empty description leaves the bare list.
QStringList qtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!pattern.trimmed().isEmpty())
                patterns << pattern.trimmed();
        }
        if (patterns.isEmpty())
            continue;
        const QString description = parts[i].trimmed();
        const QString list = patterns.join(QLatin1Char(' '));
        result << (description.isEmpty()
                       ? list
                       : description + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return result;
}

} // namespace vtx
