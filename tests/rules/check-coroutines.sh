#!/usr/bin/env bash
# Two rules for our coroutines that the compiler does not enforce by itself.
#  1. A co_await never stands inside an if or while condition, a ternary, or an && / ||
#     operand: its result is stored in a named local first. Compilers have built broken
#     coroutine frames for such forms (Debian 12's GCC for an await in an if condition, clang
#     for one in a ternary), which crash long after the line that caused it.
#  2. Every coroutine declared in a header is [[nodiscard]]: a task is never dropped; a
#     sequence that nobody awaits is handed to the scope that keeps it (sequencescope.h).
# Usage: tests/rules/check-coroutines.sh [SOURCE_DIR]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"
dirs=(snmplink manager sim tests bench fuzz vtxctl)
status=0

conditional=$(grep -rn --include='*.cpp' --include='*.h' -E 'co_await' "${dirs[@]}" \
  | grep -v -E '^[^:]+:[0-9]+:\s*//' \
  | grep -E '(\bif \(|\bwhile \(|&&|\|\||\?[^?]*co_await|co_await[^;]*\?)' || true)
if [ -n "$conditional" ]; then
  echo "check-coroutines: co_await inside a condition, ternary or && / || operand; store the result in a named local first:"
  echo "$conditional"
  status=1
fi

undiscardable=$(grep -rn --include='*.h' -E '^\s*(virtual |static )?QCoro::Task<' "${dirs[@]}" || true)
if [ -n "$undiscardable" ]; then
  echo "check-coroutines: coroutines declared without [[nodiscard]]:"
  echo "$undiscardable"
  status=1
fi

[ "$status" -eq 0 ] && echo "check-coroutines: every co_await stands alone and every coroutine is [[nodiscard]]"
exit "$status"
