#pragma once
// The run function of each command, one file each.

#include "vtxctl/command.h"

[[nodiscard]] QCoro::Task<int> runDiscover(const Options& options);
[[nodiscard]] QCoro::Task<int> runShow(const Options& options);
[[nodiscard]] QCoro::Task<int> runSet(const Options& options);
[[nodiscard]] QCoro::Task<int> runBackup(const Options& options);
[[nodiscard]] QCoro::Task<int> runDiff(const Options& options);
[[nodiscard]] QCoro::Task<int> runRestore(const Options& options);
