/*
 * Gives each main-window SNMP component its member name as its Qt object name, so it can be told
 * apart by name.
 */
#include "manager/session/maincomponents.h"

MainComponents::MainComponents() {
    // Pairs each component's address with its name; fromLatin1 suffices as every name is ASCII.
    const std::pair<TSnmpPlus*, const char*> names[] = {
        {&SnmpPlus1, "SnmpPlus1"},
        {&SnmpPlusGetreadParams, "SnmpPlusGetreadParams"},
        {&SnmpPlus2, "SnmpPlus2"},
        {&SnmpPlus3, "SnmpPlus3"},
        {&SnmpPlusTrapCommunity, "SnmpPlusTrapCommunity"},
        {&SnmpPlusSet, "SnmpPlusSet"},
        {&SnmpPlusCounters, "SnmpPlusCounters"},
        {&SnmpPlusQuality, "SnmpPlusQuality"},
        {&SnmpEventLog, "SnmpEventLog"},
        {&SnmpPlusTrap, "SnmpPlusTrap"},
        {&SnmpPlusRxTrap, "SnmpPlusRxTrap"},
    };
    for (const auto& [component, name] : names)
        component->setObjectName(QString::fromLatin1(name));
}
