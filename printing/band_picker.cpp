// The list of band-expression codes a picker offers.
#include "printing/band_vars.h"

namespace printing {

std::vector<std::pair<std::string, int>> VarsFillPicker(int32_t mask, bool withOperands) {
  std::vector<std::pair<std::string, int>> rows;
  for (int i = 0; i < kVarDefCount; ++i) {
    const VarDef& d = kVarDefs[i];
    if (!(d.pickMask & mask) || (d.opCount > 0) != withOperands) continue;
    rows.emplace_back(d.display ? d.display : "", i);
  }
  return rows;
}

}  // namespace printing
