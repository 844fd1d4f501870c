// The two-sided statement record a script variable of type 10 holds: up to
// 20 lines a side, each a label word, a value mode and two amounts.
#pragma once

#include <array>
#include <cstdint>

#include "script/seams.h"

namespace script {

struct StmtLine {
  int32_t label = 0;
  int32_t valueMode = 0;  // 0 movement, 1 closing, 2 opening, -1 computed
  double amount = 0;
  double amount2 = 0;
};

class StmtSides : public ScriptObject {
 public:
  static constexpr int kMaxLines = 20;
  std::array<StmtLine, kMaxLines> left{}, right{};
  int32_t leftCount = 0;
  int32_t rightCount = 0;
  int32_t stmtKind = 0;  // 0 balance sheet, 1 trading or trading and profit and loss

  // Appends to side 0 (left) or 1 (right); a full side takes no more.
  void Add(int side, const StmtLine& line) {
    int32_t& n = side ? rightCount : leftCount;
    if (n < kMaxLines) (side ? right : left)[size_t(n++)] = line;
  }
  // Line `line` of `side`, null outside the table.
  const StmtLine* At(int line, int side) const {
    if (side == 0 && line >= 0 && line < leftCount) return &left[size_t(line)];
    if (side == 1 && line >= 0 && line < rightCount) return &right[size_t(line)];
    return nullptr;
  }
};

}  // namespace script
