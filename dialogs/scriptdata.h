// The data a dialog hands to its script panel: an ordered table of typed
// references to the dialog's own fields (at most 20, in the order the dialog
// defines). A script variable bound to entry n reads and writes that field
// through its type; no raw address crosses the seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/values/date.h"

namespace dialogs {

// A text field with the capacity of the buffer it stands for (terminator
// included): writes are cut to capacity - 1 characters.
struct ScriptText {
  std::string* text = nullptr;
  size_t capacity = 0;
};

// A date field (packed, -1 none), told apart from plain integers.
struct ScriptDate {
  core::PackedDate* date = nullptr;
};

using ScriptFieldRef = std::variant<int32_t*, double*, ScriptText, ScriptDate>;

class ScriptDataTable {
 public:
  static constexpr size_t kMaxFields = 20;

  // Each Add appends the next entry; false (nothing added) beyond 20.
  bool Add(int32_t& value) { return Push(&value); }
  bool Add(double& value) { return Push(&value); }
  bool Add(std::string& text, size_t capacity) { return Push(ScriptText{&text, capacity}); }
  bool AddDate(core::PackedDate& date) { return Push(ScriptDate{&date}); }

  size_t Size() const { return fields_.size(); }
  const ScriptFieldRef& At(size_t n) const { return fields_.at(n); }

  // Typed access for the script engine: false when entry n is missing or of
  // another type. Texts are cut to their capacity.
  bool Get(size_t n, int32_t& out) const;
  bool Get(size_t n, double& out) const;
  bool Get(size_t n, std::string& out) const;
  bool Set(size_t n, int32_t value) const;
  bool Set(size_t n, double value) const;
  bool Set(size_t n, const std::string& value) const;

 private:
  bool Push(ScriptFieldRef ref) {
    if (fields_.size() >= kMaxFields) return false;
    fields_.push_back(ref);
    return true;
  }
  std::vector<ScriptFieldRef> fields_;
};

}  // namespace dialogs
