// Units from a JSON network file or from the generator.
#pragma once

#include "unit.h"

#include <QString>
#include <memory>
#include <vector>

namespace vtxsim {

using UnitList = std::vector<std::unique_ptr<Unit>>;

struct LoadResult {
    UnitList units;
    QString error; // empty on success
};

// Parses a network file (format in sim/README.md). `now` is the simulator clock.
LoadResult loadNetwork(const QByteArray& json, qint64 now);
LoadResult loadNetworkFile(const QString& path, qint64 now);

// `count` units of mixed types and firmware at consecutive addresses from `firstAddress`
// (host parts .0 and .255 skipped), traps to `trapDestination` when it is not empty.
LoadResult generateNetwork(int count, const QByteArray& firstAddress,
                           const QByteArray& trapDestination, qint64 now);

// The firmware texts the generator cycles through.
QList<QByteArray> generatorFirmwares();

} // namespace vtxsim
