// The lock where the openings are: the judgement of a master's opening
// while the data is locked, and the refusal it gives.
#include "core/host/msgbox.h"
#include "core/values/amount.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grprec.h"

namespace model {
namespace {

// The lock's words, as the Edit Account dialog shows them.
constexpr int kLockedNewOpeningMsg = 61960;
constexpr int kLockedOpeningMsg = 61961;

// An item's opening is a quantity, kept to four decimals; any other
// master's is money, on the company's decimals.
bool SameOpening(double a, double b, int kind) {
  return kind == kKindItem ? core::AmtEq(a, b, 4) != 0 : env::AmtEq(a, b);
}

}  // namespace

int OpeningRefusal(const AccRec& rec, const AccRec* stored, int kind) {
  if (!env::DataLocked()) return 0;
  if (!stored) return SameOpening(rec.opBal, 0, kind) ? 0 : kLockedNewOpeningMsg;
  return SameOpening(rec.opBal, stored->opBal, kind) ? 0 : kLockedOpeningMsg;
}

std::string MasterRefusal::Text() const { return msg ? core::FormatMsgId(msg) : std::string(); }

void MasterRefusal::Show() const {
  if (msg) core::MsgBoxIdWarn(msg);
}

}  // namespace model
