/*
 * Runs one line of the simulator's text control protocol against the unit list and returns reply
 * lines that end in "ok", or a single "error" line. Apart from ping, quit and units, every command
 * takes a selector naming units by address or "*". fault changes fault settings, reset begins
 * restarts, and get and set read or store one object on one unit. trap only reports the chosen
 * unit indices and codes in the result. quit only sets a flag.
 */
#include "control.h"

namespace vtxsim {
namespace {

ControlResult fail(const QByteArray& why) {
    ControlResult r;
    r.lines.append("error " + why);
    return r;
}

ControlResult ok() {
    ControlResult r;
    r.lines.append("ok");
    return r;
}

// Units named by address, or every unit for "*".
QList<int> select(const UnitList& units, const QByteArray& which) {
    QList<int> chosen;
    for (int i = 0; i < int(units.size()); ++i)
        if (which == "*" || units[size_t(i)]->address() == which)
            chosen.append(i);
    return chosen;
}

// Returns an empty optional when word i is missing or not an integer. A leading sign is accepted,
// so callers must reject negatives themselves.
std::optional<int> number(const QList<QByteArray>& words, qsizetype i) {
    if (i >= words.size())
        return std::nullopt;
    bool ok = false;
    const int n = words[i].toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<bool> onOff(const QList<QByteArray>& words, qsizetype i) {
    if (i >= words.size() || (words[i] != "on" && words[i] != "off"))
        return std::nullopt;
    return words[i] == "on";
}

ControlResult fault(UnitList& units, const QList<int>& chosen, const QList<QByteArray>& w) {
    // Every fault except clear needs a value word; "fault <unit> clear" alone resets all fault
    // settings to their defaults.
    if (w.size() < 4 && !(w.size() == 3 && w[2] == "clear"))
        return fail("usage: fault <unit|*> <fault> <value>");
    const QByteArray name = w[2];
    // w is the same for every unit, so a bad value or an unknown fault name fails at the first
    // chosen unit, before any unit is changed.
    for (int i : chosen) {
        Faults& f = units[size_t(i)]->faults;
        if (name == "clear") {
            f = Faults{};
        } else if (name == "silent" || name == "malformed" || name == "shifted") {
            const auto on = onOff(w, 3);
            if (!on)
                return fail(name + " takes on or off");
            (name == "silent" ? f.silent : name == "malformed" ? f.malformed : f.shifted) = *on;
        } else {
            const auto n = number(w, 3);
            if (!n || *n < 0)
                return fail(name + " takes a number");
            if (name == "slow")
                f.slowMs = *n;
            else if (name == "error") {
                f.getError = *n;
                // Without a fifth word, the error points at binding 1.
                f.getErrorIndex = number(w, 4).value_or(1);
            } else if (name == "maclen")
                f.macLength = qMin(*n, 64);
            else if (name == "drop")
                f.dropPercent = qMin(*n, 100);
            else if (name == "dropnext")
                f.dropNext = *n;
            else if (name == "truncate")
                f.truncate = *n;
            else
                return fail("unknown fault " + name);
        }
    }
    return ok();
}

} // namespace

ControlResult runControlCommand(UnitList& units, const QByteArray& line, qint64 now) {
    // simplified() collapses runs of whitespace, so the split yields clean words; an empty line
    // gives one empty word and is answered "ok".
    const QList<QByteArray> w = line.simplified().split(' ');
    const QByteArray cmd = w.value(0);
    if (cmd.isEmpty() || cmd == "ping")
        return ok();
    if (cmd == "quit") {
        ControlResult r = ok();
        r.quit = true;
        return r;
    }
    if (cmd == "units") {
        ControlResult r;
        for (const auto& u : units)
            r.lines.append("unit " + u->address() + ' ' + u->sysObjectId() + ' ' +
                           escapeText(u->firmware()) + (u->isDown(now) ? " down" : " up"));
        r.lines.append("ok");
        return r;
    }
    if (w.size() < 2)
        return fail("usage: " + cmd + " <unit|*> ...");
    const QList<int> chosen = select(units, w[1]);
    if (chosen.isEmpty())
        return fail("no unit " + w[1]);

    if (cmd == "fault")
        return fault(units, chosen, w);
    if (cmd == "trap") {
        const auto generic = number(w, 2);
        const int specific = number(w, 3).value_or(0);
        // generic must be 0 to 6. Only generic 6 needs a specific of 1 to 8; for the others, the
        // specific word is ignored and reported as 0.
        if (!generic || *generic < 0 || *generic > 6 ||
            (*generic == 6 && (specific < 1 || specific > 8)))
            return fail("usage: trap <unit|*> <generic 0-6> [<specific 1-8>]");
        ControlResult r = ok();
        r.trapUnits = chosen;
        r.trapGeneric = *generic;
        r.trapSpecific = *generic == 6 ? specific : 0;
        return r;
    }
    if (cmd == "reset") {
        ControlResult r = ok();
        for (int i : chosen)
            if (!units[size_t(i)]->isDown(now)) {
                units[size_t(i)]->beginRestart(now, "Reset by control");
                r.restartUnits.append(i);
            }
        return r;
    }
    if (cmd == "get" || cmd == "set") {
        if (chosen.size() != 1 || w.size() < 3)
            return fail("usage: " + cmd + " <unit> <object> ...");
        Unit& u = *units[size_t(chosen[0])];
        const int object = findObject(w[2]);
        if (object < 0)
            return fail("unknown object " + w[2]);
        if (cmd == "get") {
            ControlResult r;
            const ObjectDef& def = objectTable()[object];
            // Column objects are read at row 1 and scalars at row 0.
            const bool column =
                def.role == Role::StationColumn || def.role == Role::NeighbourColumn;
            r.lines.append("value " +
                           formatValue(column ? u.value(object, 1, now) : u.value(object, 0, now)));
            r.lines.append("ok");
            return r;
        }
        // The value is checked only for its type. It is then stored directly, without the access,
        // range or role checks that an SNMP set goes through.
        const auto v = parseValue(w.value(3));
        if (!v || v->type != objectTable()[object].type)
            return fail("value does not fit " + w[2]);
        u.store(object, *v);
        return ok();
    }
    return fail("unknown command " + cmd);
}

} // namespace vtxsim
