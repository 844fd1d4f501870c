// A saved copy of one account line with its parts (splits, adjustments,
// custom values, description): the line dialogs edit the buffer in place
// and put the copy back when they end without OK.
#pragma once

#include <string>
#include <vector>

#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

class LineCopy {
 public:
  LineCopy(const model::CVoucher& v, int line)
      : line_(line),
        rec_(v.lines[size_t(line)]),
        cost_(v.costSplits[size_t(line)]),
        osb_(v.osbSplits[size_t(line)]),
        cus_(v.lineCusData[size_t(line)]),
        descr_(v.lineDescr[size_t(line)]) {}
  void Restore(model::CVoucher& v) const {
    v.lines[size_t(line_)] = rec_;
    v.costSplits[size_t(line_)] = cost_;
    v.osbSplits[size_t(line_)] = osb_;
    v.lineCusData[size_t(line_)] = cus_;
    v.lineDescr[size_t(line_)] = descr_;
  }

 private:
  int line_;
  model::ASplit rec_;
  std::vector<model::CSplit> cost_;
  std::vector<model::OsbSplit> osb_;
  std::string cus_, descr_;
};

}  // namespace vouentry
