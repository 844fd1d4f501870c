// The master name rules (accname.h).
#include "model/accounts/accname.h"

#include "core/values/textutil.h"

namespace model {

std::string NameAsKept(const std::string& typed) {
  std::string s = typed;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

bool IsBlankName(const std::string& name) { return core::Trim(name).empty(); }

}  // namespace model
