// Typed access to a dialog's script data table.
#include "dialogs/scriptdata.h"

namespace dialogs {

// Reads and writes a dialog's fields by entry number, checking the index and then the type held in
// the variant. A mismatch returns false and leaves the output or field untouched. Numbers are not
// converted between types; dates share the int32_t overloads with plain integers.
bool ScriptDataTable::Get(size_t n, int32_t& out) const {
  if (n >= fields_.size()) return false;
  if (auto p = std::get_if<int32_t*>(&fields_[n])) return out = **p, true;
  if (auto d = std::get_if<ScriptDate>(&fields_[n])) return out = *d->date, true;
  return false;
}

bool ScriptDataTable::Get(size_t n, double& out) const {
  if (n >= fields_.size()) return false;
  if (auto p = std::get_if<double*>(&fields_[n])) return out = **p, true;
  return false;
}

bool ScriptDataTable::Get(size_t n, std::string& out) const {
  if (n >= fields_.size()) return false;
  if (auto t = std::get_if<ScriptText>(&fields_[n])) return out = *t->text, true;
  return false;
}

// Const covers the table only: the write goes through the stored pointer into the dialog's field.
bool ScriptDataTable::Set(size_t n, int32_t value) const {
  if (n >= fields_.size()) return false;
  if (auto p = std::get_if<int32_t*>(&fields_[n])) return **p = value, true;
  if (auto d = std::get_if<ScriptDate>(&fields_[n])) return *d->date = value, true;
  return false;
}

bool ScriptDataTable::Set(size_t n, double value) const {
  if (n >= fields_.size()) return false;
  if (auto p = std::get_if<double*>(&fields_[n])) return **p = value, true;
  return false;
}

// Capacity 5 cuts "abcdefg" to "abcd"; capacity 0 stores an empty text, as 0 - 1 would wrap in
// size_t.
bool ScriptDataTable::Set(size_t n, const std::string& value) const {
  if (n >= fields_.size()) return false;
  auto t = std::get_if<ScriptText>(&fields_[n]);
  if (!t) return false;
  *t->text = t->capacity ? value.substr(0, t->capacity - 1) : std::string();
  return true;
}

}  // namespace dialogs
