// The one write-back cache whose held writes reach their files before any
// held record write of batch work does (core/store/recfile_cache.cpp).
#pragma once

#include "core/store/durability.h"

namespace core {

// WriteBackHeldRecords writes `cache` back first: the numbering counters,
// so that after a stop inside batch work a counter never lags the numbers
// of vouchers already in the files. Null for none; Clear takes it away only
// while it is the one set.
void SetWriteBackFirst(WriteBack* cache);
void ClearWriteBackFirst(WriteBack* cache);

}  // namespace core
