#pragma once
// The run function of each command, one file each.

#include "vtxctl/command.h"

QCoro::Task<int> runDiscover(const Options& options);
QCoro::Task<int> runShow(const Options& options);
QCoro::Task<int> runSet(const Options& options);
