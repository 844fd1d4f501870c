// External sort of record files.
#include "core/store/recsort.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <numeric>
#include <vector>

namespace core {

namespace {

// Sequential buffered reader and writer over positional file I/O.
class RunReader {
 public:
  RunReader(const plat::File& f, size_t recSize) : f_(f), rec_(recSize) {
    // The buffer holds whole records only: 100-byte records give 655 of them (65500 bytes), and a
    // record larger than 64 KB gets a buffer of exactly one.
    size_t per = std::max<size_t>(1, (64 * 1024) / recSize);
    buf_.resize(per * recSize);
  }
  // The next record, or null at the end (or on a short read).
  const uint8_t* Next() {
    // Both start at 0, so the first call reads. The returned pointer lies inside the buffer and
    // holds only until a later call refills it.
    if (pos_ + rec_ > len_) {
      size_t n = f_.ReadAt(buf_.data(), buf_.size(), offset_);
      // A partial record at the tail is dropped, which keeps offset_ on a record boundary.
      n -= n % rec_;
      offset_ += static_cast<int64_t>(n);
      len_ = n;
      pos_ = 0;
      if (n == 0) return nullptr;
    }
    const uint8_t* r = buf_.data() + pos_;
    pos_ += rec_;
    return r;
  }

 private:
  const plat::File& f_;
  size_t rec_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0, len_ = 0;
  int64_t offset_ = 0;
};

class RunWriter {
 public:
  explicit RunWriter(plat::File& f) : f_(f) { buf_.reserve(64 * 1024); }
  void Put(const uint8_t* r, size_t n) {
    // The bytes are copied, so the caller may pass a pointer into a RunReader's buffer and advance
    // that reader afterwards.
    buf_.insert(buf_.end(), r, r + n);
    if (buf_.size() >= 64 * 1024) Flush();
  }
  bool Flush() {
    if (!buf_.empty()) {
      // A failed write sticks in ok_, so the last Flush reports a failure from any earlier one
      // that Put ignored.
      if (f_.WriteAt(buf_.data(), buf_.size(), offset_) != buf_.size()) ok_ = false;
      offset_ += static_cast<int64_t>(buf_.size());
      buf_.clear();
    }
    return ok_;
  }

 private:
  plat::File& f_;
  std::vector<uint8_t> buf_;
  int64_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace

int MergeSortedRun(const uint8_t* records, int64_t count, size_t recSize, const plat::File& input,
                   plat::File& output, const RecCompare& compare) {
  RunReader run(input, recSize);
  RunWriter out(output);
  const uint8_t* r = run.Next();
  int64_t i = 0;
  while (r && i < count) {
    const uint8_t* c = records + static_cast<size_t>(i) * recSize;
    // On a tie the run goes first: it holds records from earlier in the file, which keeps the
    // whole sort stable.
    if (compare(r, c) <= 0) {
      out.Put(r, recSize);
      r = run.Next();
    } else {
      out.Put(c, recSize);
      ++i;
    }
  }
  // At most one of these two loops has anything left to copy.
  for (; r; r = run.Next()) out.Put(r, recSize);
  for (; i < count; ++i) out.Put(records + static_cast<size_t>(i) * recSize, recSize);
  return out.Flush() ? 1 : 0;
}

int SortRecordFile(plat::File& file, size_t recSize, int64_t count, const RecCompare& compare) {
  if (count < 2 || recSize == 0) return 0;
  // Room for the whole file, halved until it fits; below 3 records sorting
  // in chunks is pointless.
  int64_t chunk = std::min<int64_t>(count, std::numeric_limits<uint32_t>::max());
  std::vector<uint8_t> data;
  for (;;) {
    try {
      data.resize(static_cast<size_t>(chunk) * recSize);
      break;
    } catch (const std::bad_alloc&) {
      // Halving rounds up past the middle: 1000 becomes 501, then 251. From 3 it falls to 2 and
      // the sort gives up.
      chunk = chunk / 2 + 1;
      if (chunk < 3) return 0;
    } catch (const std::length_error&) {
      chunk = chunk / 2 + 1;
      if (chunk < 3) return 0;
    }
  }
  std::vector<uint8_t> sorted(data.size());
  // 32-bit indexes suffice because chunk is capped at the largest uint32_t.
  std::vector<uint32_t> order;
  // The first run is empty, so the first merge just writes out the first sorted chunk.
  plat::File run = plat::OpenTempFile();
  if (!run.IsOpen()) return 0;
  // With 10 records and a chunk of 4, the passes take 4, 4 and 2 records, and the run grows to 4,
  // 8, then 10.
  for (int64_t done = 0; done < count; done += chunk) {
    int64_t n = std::min(chunk, count - done);
    size_t bytes = static_cast<size_t>(n) * recSize;
    if (file.ReadAt(data.data(), bytes, done * static_cast<int64_t>(recSize)) != bytes) return 0;
    // Sort indexes, then lay the records out in order.
    order.resize(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return compare(data.data() + a * recSize, data.data() + b * recSize) < 0;
    });
    for (size_t k = 0; k < order.size(); ++k)
      std::copy_n(data.data() + order[k] * recSize, recSize, sorted.data() + k * recSize);
    plat::File next = plat::OpenTempFile();
    if (!next.IsOpen()) return 0;
    if (!MergeSortedRun(sorted.data(), n, recSize, run, next, compare)) return 0;
    run = std::move(next);  // the old run closes and is gone
  }
  // Until here the caller's file has only been read, so each earlier return of 0 leaves it
  // untouched.
  file = std::move(run);
  return 1;
}

}  // namespace core
