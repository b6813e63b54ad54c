/*
 * Walks the apply table in its fixed order and keeps each row whose control is marked, paired with
 * that control's current value. It then encodes the list in that same order.
 */
#include "manager/main/applying/applycollector.h"

#include "manager/main/core/mibcontrols.h"
#include "manager/mib/mib.h"

ApplyChanges ApplyCollector::collect(const std::function<bool(std::string_view)>& marked,
                                     bool multiple) const {
    QList<ChangedControl> changed;
    for (const mib::ApplyRow& row : mib::applyOrder()) {
        if (marked(row.control))
            changed << ChangedControl{row.control, m_controls.valueOf(row.control)};
    }
    return encodeChanges(changed, multiple);
}
