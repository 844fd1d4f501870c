// External sort of temporary files of fixed-size records: chunks that fit
// in memory are sorted and merged one by one into a growing sorted run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/sys/file.h"

namespace core {

// Orders two records: negative, 0 or positive as for qsort.
using RecCompare = std::function<int(const uint8_t* a, const uint8_t* b)>;

// Sorts the first `count` records of `file` (opened read-write). On success
// the file is replaced by a temporary file holding the sorted records
// (deleted when closed) and 1 is returned. Records that compare equal keep
// their order. 0 leaves the file as it was (fewer than 2 records, no memory
// for even 3 records, or a temporary file that could not be made).
int SortRecordFile(plat::File& file, size_t recSize, int64_t count, const RecCompare& compare);

// Merges the sorted run `input` (from its start) with `count` sorted
// records in memory into `output`, taking the run's record first when two
// compare equal. 1, or 0 when a read or write fell short.
int MergeSortedRun(const uint8_t* records, int64_t count, size_t recSize, const plat::File& input,
                   plat::File& output, const RecCompare& compare);

}  // namespace core
