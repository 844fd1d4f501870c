// The master name rules (mastername.h).
#include "model/mastername.h"

#include "core/values/textutil.h"
#include "platform/sys/text.h"

namespace model {

namespace {

// Reduces a typed name to the form that is stored and compared: cut to the field, freed of end
// blanks, then case-folded for the key.
std::string_view WithoutEndBlanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string NameAsKept(const std::string& typed) { return std::string(WithoutEndBlanks(typed)); }

std::string_view KeptInField(std::string_view typed, size_t width) {
  // Cuts before trimming, so blanks exposed by the cut go too: width 6 turns "Rent  x" into
  // "Rent".
  return WithoutEndBlanks(typed.substr(0, width > 0 ? width - 1 : 0));
}

void NameKeyInto(std::string_view name, size_t width, std::string& out) {
  out.assign(KeptInField(name, width));
  for (char& c : out) c = plat::FoldChar(c);
}

std::string NameKey(std::string_view name, size_t width) {
  std::string key;
  NameKeyInto(name, width, key);
  return key;
}

bool IsBlankName(const std::string& name) { return core::Trim(name).empty(); }

}  // namespace model
