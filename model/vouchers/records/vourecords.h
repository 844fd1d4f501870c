// VouRecords: writing whole vouchers by part bits over the store's files
// (voufiles.h, which reads them; record layouts in docs/voucher-files.md). The
// store's Append and Modify call it inside their write sections; it runs no
// section of its own, so a voucher's write is its caller's one section.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/store/recfile.h"
#include "model/vouchers/buffer/voucher.h"

namespace model {

struct VouFiles;

class VouRecords {
 public:
  explicit VouRecords(VouFiles& files) : files_(files) {}
  VouRecords(const VouRecords&) = delete;
  VouRecords& operator=(const VouRecords&) = delete;

  // Appends a voucher with all its parts inside the caller's write section
  // (the store's Append); its new id, or -1 when a write fails.
  int32_t WriteNew(CVoucher& v);
  // Rewrites the parts of stored voucher `id` (buffer `nv`, stored version
  // `old`) in place where the runs do not grow; the header last.
  int Rewrite(int32_t id, CVoucher& nv, int32_t parts, const CVoucher& old);
  // Rewrites in place the account and item lines of a stored voucher.
  int PutLines(const CVoucher& v);

 private:
  int WriteLineTexts(CVoucher& v, int32_t parts, bool fresh);
  int WriteCostRun(CVoucher& v, int n, int32_t oldCount, int32_t oldFirst);
  int WriteOsbRun(CVoucher& v, int32_t id, int n, int32_t oldCount, int32_t oldFirst);
  VouFiles& files_;
};

}  // namespace model
