/*
 * Stands in for the window's services so that one concern can run without the window. Each
 * override appends one step string to the public `steps` list, and a test compares that ordered
 * log with the calls it expects. Booleans and the access level appear as integers. The only query,
 * inUnitConfigurationMode, records nothing and answers from a field the test sets. A derived class
 * overrides a service to give it an effect, and can call record to keep logging it.
 */
#pragma once

#include "manager/session/windowservices.h"

#include <QStringList>

// The window's services for a test or a benchmark of one concern without the window: each
// call is noted, in order, as its name and arguments ("setEditable 1"). Derive and override a
// service to give it an effect.
class RecordingServices : public WindowServices {
public:
    QStringList steps;
    // The answer of inUnitConfigurationMode, which lets a test steer the code under test into or
    // out of unit configuration mode.
    bool unitConfiguration = true;

    void record(const QString& step) { steps << step; }

    void clearView() override { record(QStringLiteral("clearView")); }
    void setEditable(bool on) override { record(QStringLiteral("setEditable %1").arg(on)); }
    void applyUnitKindLayout(bool ap) override {
        record(QStringLiteral("applyUnitKindLayout %1").arg(ap));
    }
    void applyLevelLayout(mib::AccessLevel level) override {
        // The level is logged as its underlying integer, so the expected steps must use that
        // number.
        record(QStringLiteral("applyLevelLayout %1").arg(int(level)));
    }
    void applyInstallerLayout() override { record(QStringLiteral("applyInstallerLayout")); }
    void applyContentionGroup(bool on) override {
        record(QStringLiteral("applyContentionGroup %1").arg(on));
    }
    void applyActiveIpGroup(bool on, bool ap) override {
        record(QStringLiteral("applyActiveIpGroup %1 %2").arg(on).arg(ap));
    }
    void clearChangeMarks() override { record(QStringLiteral("clearChangeMarks")); }
    void setUnitGridSortColumn(std::optional<int> column) override {
        // An empty optional is logged as "none", so a cleared sort column stays distinct from
        // column 0.
        record(QStringLiteral("setUnitGridSortColumn %1")
                   .arg(column ? QString::number(*column) : QStringLiteral("none")));
    }
    // Queries leave no step, so the log holds only the calls that act on the window.
    bool inUnitConfigurationMode() const override { return unitConfiguration; }
    void enterMultipleConfiguration() override {
        record(QStringLiteral("enterMultipleConfiguration"));
    }
    void rebuildMultipleList() override { record(QStringLiteral("rebuildMultipleList")); }
    void stopCountersTimer() override { record(QStringLiteral("stopCountersTimer")); }
    void closeCounterGraphs() override { record(QStringLiteral("closeCounterGraphs")); }
    void rebuildSeedView() override { record(QStringLiteral("rebuildSeedView")); }
    void restartRemoteDiscovery() override { record(QStringLiteral("restartRemoteDiscovery")); }
    void tellSeedView(const QString& address) override {
        // The address is appended as it is, so an empty one leaves a trailing space after the
        // name.
        record(QStringLiteral("tellSeedView ") + address);
    }
};
