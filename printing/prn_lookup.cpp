// Party fields and based-on vouchers for the template expanders.
#include "printing/prn_lookup.h"

#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/store/voulist.h"

namespace printing {

bool IsPartyAcc(int acc) {
  return acc >= 0 && (model::AccList().IsUnder(acc, 31) || model::AccList().IsUnder(acc, 28));
}

std::string PartyAccField(int acc, int field) {
  model::AccRec rec;
  // Every result of GetAcc other than 1 gives an empty text, the same as an account that is no
  // party.
  if (!IsPartyAcc(acc) || model::AccList().GetAcc(acc, rec) != 1) return {};
  model::PartyInfo p = rec.Party();
  // The order of this table is the field numbering, so 4 gives cst. It points into the local p,
  // and the return copies the chosen string out.
  const std::string* f[] = {&p.Addr1, &p.Addr2, &p.Addr3, &p.Addr4, &p.cst,    &p.sst,
                            &p.pan,   &p.email, &p.phoneF, &p.phoneM, &p.phoneO, &p.phoneR};
  return field >= 0 && field < 12 ? *f[field] : std::string();
}

bool ReadBaseVoucher(const model::CVoucher& v, int line, int levels, model::CVoucher& out) {
  if (line < 0 || line >= v.hdr.cISplit) return false;
  int32_t id = v.items[size_t(line)].basedOnVou;
  int split = v.items[size_t(line)].basedOnSplit;
  // With levels 2, the first pass reads the voucher that v's line names, takes the next link from
  // its line `split`, and the second pass reads that one and returns true. A levels below 1 never
  // matches.
  for (int level = 1;; ++level) {
    if (id < 0 || model::VouList().Read(id, out, model::kVpItems) != 1) return false;
    if (level == levels) return true;
    if (split < 0 || split >= out.hdr.cISplit) return false;
    // Both links are copied out of `out` before the next Read reuses it.
    id = out.items[size_t(split)].basedOnVou;
    split = out.items[size_t(split)].basedOnSplit;
  }
}

}  // namespace printing
