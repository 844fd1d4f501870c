// The lock where the masters' figures are: the judgements of a master's
// opening, its group and a forced balance while the data is locked, and the
// refusals they give.
#include "core/host/msgbox.h"
#include "core/values/amount.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grprec.h"

namespace model {
namespace {

// The lock's words, as the Edit Account dialog shows them.
constexpr int kLockedNewOpeningMsg = 61960;
constexpr int kLockedNewItemOpeningMsg = 65116;  // an item's opening is stock, not a balance
constexpr int kLockedOpeningMsg = 61961;
constexpr int kLockedGroupMsg = 61967;
// "Data is locked up to %s.\nCannot %s.", as Edit Stock tells a locked day.
constexpr int kLockedDayMsg = 1355;

// An item's opening is a quantity, kept to four decimals; any other
// master's is money, on the company's decimals.
bool SameOpening(double a, double b, int kind) {
  return kind == kKindItem ? core::AmtEq(a, b, 4) != 0 : env::AmtEq(a, b);
}

// An item's opening is two figures: its quantity and its value, the
// value of the opening stock every day's valuation starts from.
bool SameOpenings(const AccRec& rec, const AccRec* stored, int kind) {
  if (!SameOpening(rec.opBal, stored ? stored->opBal : 0, kind)) return false;
  return kind != kKindItem || env::AmtEq(rec.Item().opVal, stored ? stored->Item().opVal : 0);
}

}  // namespace

int OpeningRefusal(const AccRec& rec, const AccRec* stored, int kind) {
  if (!env::DataLocked() || SameOpenings(rec, stored, kind)) return 0;
  if (stored) return kLockedOpeningMsg;
  return kind == kKindItem ? kLockedNewItemOpeningMsg : kLockedNewOpeningMsg;
}

bool CAccList::GroupLocked(int index) const {
  if (!env::DataLocked() || !IsLive(index)) return false;
  return GetPostingCount(index) != 0 || !SameOpening(opBal_[size_t(index)], 0, LiveKind(index));
}

MasterRefusal CAccList::GroupRefusal(int index) const {
  if (!GroupLocked(index)) return {};
  return {kLockedGroupMsg, {meta_[size_t(index)].name}};
}

MasterRefusal CAccList::LockRefusal(int index, const AccRec& rec, const AccRec& old) const {
  if (const int why = OpeningRefusal(rec, &old, LiveKind(index))) return {why, {}};
  return rec.parent != old.parent ? GroupRefusal(index) : MasterRefusal{};
}

MasterRefusal ForcedBalRefusal(int32_t date) {
  const int32_t lock = env::LockDate();
  if (date >= lock) return {};
  return {kLockedDayMsg, {core::DateText(lock - 1), "edit stock level"}};
}

std::string MasterRefusal::Text() const {
  if (!msg) return {};
  auto text = [&](size_t n) { return n < texts.size() ? texts[n].c_str() : ""; };
  return texts.empty() ? core::FormatMsgId(msg) : core::FormatMsgId(msg, text(0), text(1));
}

void MasterRefusal::Show() const {
  if (!msg) return;
  auto text = [&](size_t n) { return n < texts.size() ? texts[n].c_str() : ""; };
  if (texts.empty()) core::MsgBoxIdWarn(msg);
  else core::MsgBoxIdWarn(msg, text(0), text(1));
}

void MasterRefusal::Tell(MasterRefusal* keep) const {
  if (keep) *keep = *this;
  else Show();
}

}  // namespace model
