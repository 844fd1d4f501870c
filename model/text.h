// Case-folding helpers of the books come from the shared text routines.
#pragma once

#include "core/values/textutil.h"

namespace model {

using core::EqualNoCase;
using core::FoldCase;

inline bool ContainsNoCase(const std::string& hay, const std::string& needle) {
  return core::ContainsNoCase(hay, needle) != 0;
}

}  // namespace model
