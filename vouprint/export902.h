// The version 9.02 block of voucher printing formats ("vPrnFmt"), written
// through a small field sink: the 9.02 export's writer (CExp902) takes each
// call as one field line of its kind (begin/end, text, number, yes/no flag,
// word of a named table, voucher type, custom type or cash-counter name).
#pragma once

#include <cstdint>
#include <string>

namespace vouprint {

class Vou902Sink {
 public:
  virtual ~Vou902Sink() = default;
  virtual void Begin(const char* name) = 0;
  virtual void End(const char* name) = 0;
  virtual void Text(const char* name, const std::string& value) = 0;      // one line or a long text
  virtual void Number(const char* name, int32_t value) = 0;
  virtual void YesNo(const char* name, bool value) = 0;
  virtual void Word(const char* name, const char* table, int32_t value) = 0;  // "vouPrnFmt", "textPrnType", ...
  virtual void VType(const char* name, int32_t type) = 0;
  virtual void CusVou(const char* name, int32_t id) = 0;
  virtual void CcConfig(const char* name, int32_t id) = 0;
};

class CVouPrn;
// The block of every format in use, slots 0 to 99.
void Export902(const CVouPrn& store, Vou902Sink& sink);

}  // namespace vouprint
