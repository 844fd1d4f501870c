// The money of an imported voucher put on the company's decimals: every
// amount as a screen shows it, the voucher still balanced, and what had to
// move to keep it so named in the import's report.
#include <string>
#include <vector>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "exchange/txtblocks.h"
#include "model/vouchers/buffer/vouround.h"

namespace exchange {

using model::CVoucher;

void RoundImportedMoney(CTxtCmd& r, VouImport& st, CVoucher& v) {
  const int d = core::CompanyCtx().decimals;
  std::vector<model::MovedMoneyLine> moved;
  const bool kept = model::RoundVoucherMoney(v, d, &moved);
  for (const model::MovedMoneyLine& m : moved) {
    const std::string was = core::AmtPlain(m.written, 4), is = core::AmtPlain(m.stored, d);
    st.rounded.push_back(model::DescribeVoucher(v) + " (ends on line " + std::to_string(r.GetLineNo()) +
                         "): its line " + std::to_string(m.line + 1) + " written " + was + " is stored " + is +
                         " so that its lines still balance");
  }
  if (!kept)
    throw CImpException(model::DescribeVoucher(v) + ": every amount rounds to " + core::AmtPlain(0, d) +
                            " on the company's decimals",
                        r.GetLineNo());
}

std::string RoundedText(const VouImport& st) {
  if (st.rounded.empty()) return {};
  std::string text = "These imported vouchers had lines moved by the rounding to the company's decimals:\n";
  for (size_t i = 0; i < st.rounded.size() && i < 40; ++i) text += "\n" + st.rounded[i];
  if (st.rounded.size() > 40) text += "\n... and " + std::to_string(st.rounded.size() - 40) + " more";
  return text;
}

}  // namespace exchange
