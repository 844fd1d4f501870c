// The voucher of a cash and bank quick entry row (see cbrow.h).
#include "vouentry/bulk/cbrow.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"

namespace vouentry {

namespace {
constexpr int kGrpBank = 23, kGrpCash = 24, kGrpBankOd = 32;
}

int CbRowType(int32_t other, double amount) {
  const model::CAccList& a = model::AccList();
  if (other >= 0 && (a.IsUnder(other, kGrpCash) || a.IsUnder(other, kGrpBank) || a.IsUnder(other, kGrpBankOd)))
    return model::kVtContra;
  return core::AmtLt(amount, 0, core::Company().hdr.digits) ? model::kVtPayment : model::kVtReceipt;
}

void BuildCbVoucher(const CbEntry& row, int32_t own, model::CVoucher& v) {
  const double x = row.amount;
  v.hdr.type = CbRowType(row.account, x);
  v.hdr.date = row.date;
  v.hdr.ref = row.ref.substr(0, 24);
  v.hdr.vNum = row.vNum.substr(0, 25);
  v.remark = row.remark.substr(0, 500);
  v.hdr.cASplit = 2;
  model::ASplit& l0 = v.lines[0];
  model::ASplit& l1 = v.lines[1];
  model::CVouList::InitASplit(l0);
  model::CVouList::InitASplit(l1);
  // A Contra lists the account money leaves first: this one when money is
  // given, the other one when it comes in. Payments and receipts start
  // with this account.
  const bool given = core::AmtLt(x, 0, core::Company().hdr.digits);
  if (v.hdr.type == model::kVtContra && !given) {
    l0.acc = row.account;
    l0.amt = -x;
    l1.acc = own;
    l1.amt = x;
  } else {
    l0.acc = own;
    l0.amt = x;
    l1.acc = row.account;
    l1.amt = -x;
  }
  // The first line is the voucher's party line, as the entry dialog keeps it.
  v.hdr.party = l0.acc;
  v.hdr.amtParty = l0.amt;
}

}  // namespace vouentry
