// The voucher printing formats in the export for version 9.02: the store's
// "vPrnFmt" blocks (vouprint::Export902) written through the 9.02 writer,
// each sink call one field line of its code.
#include <cstring>

#include "exchange/exp902.h"
#include "exchange/txt_vouprn.h"
#include "vouprint/export902.h"
#include "vouprint/vouprn.h"

namespace exchange {
namespace {

class Exp902Sink : public vouprint::Vou902Sink {
 public:
  explicit Exp902Sink(CExp902& w) : w_(w) {}
  void Begin(const char* name) override { w_.PutField({name, kE902Begin}); }
  void End(const char* name) override { w_.PutField({name, kE902End}); }
  void Text(const char* name, const std::string& value) override { w_.PutField({name, kE902Str, value}); }
  void Number(const char* name, int32_t value) override { w_.PutField({name, kE902Int, value}); }
  void YesNo(const char* name, bool value) override { w_.PutField({name, kE902Flag, int32_t(value ? 1 : 0)}); }
  void Word(const char* name, const char* table, int32_t value) override {
    const int t = TableByName(table);
    if (t >= 0) w_.PutField({name, kE902Enum, value, t});
  }
  void VType(const char* name, int32_t type) override { w_.PutField({name, kE902VType, type}); }
  void CusVou(const char* name, int32_t id) override { w_.PutField({name, kE902CusVou, id}); }
  void CcConfig(const char* name, int32_t id) override { w_.PutField({name, kE902CcConfig, id}); }

 private:
  // The word table of that name; -1 when there is none.
  static int TableByName(const char* table) {
    for (int t = 0; table && t < kExp902EnumCount; ++t)
      if (const char* n = Exp902EnumName(t); n && std::strcmp(n, table) == 0) return t;
    return -1;
  }
  CExp902& w_;
};

}  // namespace

void PutVouFormats902(CExp902& w) {
  Exp902Sink sink(w);
  vouprint::Export902(vouprint::VouPrn(), sink);
}

}  // namespace exchange
