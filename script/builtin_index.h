// Built-ins by row: each family keeps tables of {row, handler} entries and
// finds a row's entry through an index built once from them. The
// completeness test reads every table back through `Rows`.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "script/format/builtin_rows.h"
#include "script/seams.h"

namespace script {

// The usual handler: the script, the decoded arguments, the result.
using BuiltinFn = void (*)(CScript& script, CallArgs& args, CallResult& result);

struct BuiltinHandler {
  Builtin row;
  BuiltinFn run;
};

// The entries of one or more tables by row. `Entry` has a `row` member; the
// tables are static and outlive the index. A row listed twice keeps its
// first entry (the completeness test refuses such a table).
template <class Entry>
class HandlerIndex {
 public:
  HandlerIndex(std::initializer_list<std::span<const Entry>> tables) {
    for (std::span<const Entry> t : tables) {
      for (const Entry& e : t) {
        const int row = int(e.row);
        rows_.push_back(row);
        if (row >= 0 && row < kBuiltinCount && !byRow_[size_t(row)]) byRow_[size_t(row)] = &e;
      }
    }
  }
  // The entry of `row`, null when no table lists it.
  const Entry* Find(int row) const { return row >= 0 && row < kBuiltinCount ? byRow_[size_t(row)] : nullptr; }
  // Every row the tables list, in their order, repeats kept.
  const std::vector<int>& Rows() const { return rows_; }

 private:
  std::array<const Entry*, kBuiltinCount> byRow_{};
  std::vector<int> rows_;
};

// A family whose rows need nothing but the usual arguments: each row starts
// with the result word `preset`.
class TableProvider : public BuiltinProvider {
 public:
  TableProvider(std::initializer_list<std::span<const BuiltinHandler>> tables, int32_t preset)
      : BuiltinProvider(true), index_(tables), preset_(preset) {}
  bool Run(CScript& script, int row, CallArgs& args, CallResult& result) override {
    const BuiltinHandler* h = index_.Find(row);
    if (!h) return false;
    result.word = preset_;
    h->run(script, args, result);
    return true;
  }
  std::vector<int> Rows() const override { return index_.Rows(); }

 private:
  HandlerIndex<BuiltinHandler> index_;
  int32_t preset_;
};

}  // namespace script
