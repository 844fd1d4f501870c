// Built-ins over a voucher buffer held by a script variable: header fields,
// item and account lines, descriptions and cost-centre splits. They touch
// only the buffer. Line indexes from scripts are bounded: a setter outside
// the lines does nothing and says false, a reader gives 0, -1 or no text.
#include <algorithm>
#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/cook.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/buffer/voutype.h"
#include "script/builtin_index.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"

namespace script {
namespace {

using model::CVoucher;

// A missing text counts as empty, and a longer one keeps its first n bytes: 30 characters cut to
// 24 lose the last 6, with no word to the script.
std::string Cut(const std::optional<std::string>& t, size_t n) {
  std::string s = t.value_or("");
  if (s.size() > n) s.resize(n);
  return s;
}

// The index must be under the header's count and under the fixed limit as well, so a count larger
// than the limit cannot carry an index past it. Negative numbers from a script fail the first
// test, before any cast to size_t.
bool ALine(const CVoucher& v, int32_t n) { return n >= 0 && n < v.hdr.cASplit && n < model::kMaxASplit; }
bool ILine(const CVoucher& v, int32_t n) { return n >= 0 && n < v.hdr.cISplit && n < model::kMaxISplit; }

// The account line of sundry line n (uncooked lines after line 0), -1 none.
int SundryLine(const CVoucher& v, int32_t n) {
  int count = 0;
  for (int l = 1; l < v.hdr.cASplit; ++l) {
    if (v.lines[size_t(l)].isCoocked) continue;
    if (count++ == n) return l;
  }
  return -1;
}

using B = Builtin;
using VouArgs = const CallArgs&;
using Out = CallResult&;

// A voucher-value row on the voucher of the first argument; `none` is the
// result word when the argument holds no voucher (text rows then give an
// empty text).
using VouFn = void (*)(CVoucher& v, VouArgs a, Out r);
struct VouHandler {
  Builtin row;
  VouFn run;
  // Stays 0 for a row listed without a third value. The two line adders, the custom type id and
  // the cost centre give -1, the same answer they give when they have nothing to report.
  int32_t none = 0;
};

// Argument 0 is the voucher, so a line row has its index in argument 1. The number comes raw from
// the script and must pass ALine or ILine before it indexes anything.
int32_t Line(VouArgs a) { return a.a[1].word; }

// The setters of a line: nothing and false outside the lines.
template <class Set>
void OnALine(CVoucher& v, VouArgs a, Out r, Set set) {
  // Only the refusal writes the result. On success r.word keeps the 1 that Run put there, so the
  // setter passed in need not touch it.
  if (!ALine(v, Line(a))) r.word = 0;
  else set(v.lines[size_t(Line(a))]);
}
template <class Set>
void OnILine(CVoucher& v, VouArgs a, Out r, Set set) {
  if (!ILine(v, Line(a))) r.word = 0;
  else set(v.items[size_t(Line(a))]);
}

void SetFlag(model::VouHdr& h, uint32_t flag, bool on) { h.flags = on ? (h.flags | flag) : (h.flags & ~flag); }

void AddAccLine(CVoucher& v, VouArgs, Out r) {
  model::VouHdr& h = v.hdr;
  // The new line goes into the slot just past the last one, so the count itself must be a valid
  // slot before anything is written. When there is no room the voucher stays as it was and the
  // script gets -1.
  if (h.cASplit < 0 || h.cASplit >= model::kMaxStoredASplit) {
    r.word = -1;
    return;
  }
  // A line's cost splits, on-account splits and description lie in separate arrays under the same
  // index. All are emptied together, or the new line would take on whatever the slot still held.
  model::InitASplit(v.lines[size_t(h.cASplit)]);
  v.costSplits[size_t(h.cASplit)].clear();
  v.osbSplits[size_t(h.cASplit)].clear();
  v.lineDescr[size_t(h.cASplit)].clear();
  // The answer is the index of the new line, the count before it grows: with 2 lines present it
  // returns 2 and the count becomes 3. The script passes that number to the line setters.
  r.word = h.cASplit++;
}

void AddItemLine(CVoucher& v, VouArgs, Out r) {
  model::VouHdr& h = v.hdr;
  // Stops one short of the limit: the highest index handed out is kMaxISplit - 2, and the count
  // never grows here beyond kMaxISplit - 1.
  if (h.cISplit < 0 || h.cISplit >= model::kMaxISplit - 1) {
    r.word = -1;
    return;
  }
  model::InitISplit(v.items[size_t(h.cISplit)]);
  v.itemDescr[size_t(h.cISplit)].clear();
  r.word = h.cISplit++;
}

// Found or not, the answer is true; only a type of the voucher's base sets the flag.
void SetCustomType(CVoucher& v, VouArgs a, Out) {
  // The name is looked up among the types of the voucher's type at this moment, so a script has to
  // set the type first. An unknown name leaves an earlier custom type in place.
  const int slot = model::CusVou().Find(a.a[1].text.value_or(""), v.hdr.type);
  if (slot >= 0) {
    v.hdr.flags |= model::kVfCusVou;
    v.hdr.cusVouId = slot;
  }
}

void ItemUnit(CVoucher& v, VouArgs a, Out r) {
  r.text = std::string();
  // The text is emptied first, so each early return below gives no text.
  if (!ILine(v, Line(a))) return;
  const model::ISplit& l = v.items[size_t(Line(a))];
  model::AccRec rec;
  // The order matters: the item id is tested before the lookup, and the record is read only once
  // GetAcc has reported success. secUnit picks one of the units 0 to 3.
  if (l.item < 0 || l.secUnit > 3 || !model::AccList().GetAcc(l.item, rec)) return;
  r.text = rec.Item().unit[l.secUnit].name;
}

// Cost split k of line n: its cost centre (-1 none) and amount (0 none).
const model::CSplit* CostSplitAt(CVoucher& v, VouArgs a) {
  // ALine comes first because the split count and the split array are both looked up by n. The
  // pointer leads into the voucher's own array, so use it before that line's splits change.
  const int32_t n = Line(a), k = a.a[2].word;
  return ALine(v, n) && k >= 0 && k < v.CostCount(n) ? &v.costSplits[size_t(n)][size_t(k)] : nullptr;
}

// The sum of the voucher's debit lines, in whole units of the last decimal:
// the lines as shown added up, whatever the order.
double DebitTotal(const CVoucher& v) {
  // With 2 decimals, lines of 100.25, -150.25 and 50.00 give 10025 + 5000 = 15025 units, which is
  // 150.25. Credit lines are left out, not subtracted.
  const int dec = core::CompanyCtx().decimals;
  int64_t s = 0;
  for (int l = 0; l < v.hdr.cASplit && l < model::kMaxASplit; ++l)
    if (core::AmtGt(v.lines[size_t(l)].amt, 0, dec)) s += core::AmtUnits(v.lines[size_t(l)].amt, dec);
  return core::UnitsAmt(s, dec);
}

void ReverseItemLine(CVoucher& v, VouArgs a, Out r) {
  // The rate keeps its sign, so quantity times rate still agrees with the amount: 2 at 50 making
  // 100 becomes -2 at 50 making -100. A second call restores the line.
  OnILine(v, a, r, [](model::ISplit& l) {
    l.qty = -l.qty;
    l.secQty = -l.secQty;
    l.amt = -l.amt;
  });
}

// The masters the running script found (CScript::found), while a handler runs.
const std::vector<model::MasterPick>* runningFound = nullptr;

// A master the script sets on a line is the one its find returned for the
// row; a row it did not find is picked now, as the list shows it.
void Picked(CVoucher& v, int32_t row) {
  // Stands in for the finds when no handler is running, so the reference passed on is always to a
  // real list.
  static const std::vector<model::MasterPick> none;
  model::RepickAs(v.picks, row, runningFound ? *runningFound : none);
}

void SetAccount(CVoucher& v, VouArgs a, Out r) {
  // The pick is renewed inside the setter, so an index outside the lines changes neither the
  // account nor the picks.
  OnALine(v, a, r, [&](model::ASplit& l) {
    l.acc = a.a[2].word;
    Picked(v, l.acc);
  });
}
void SetAccAmount(CVoucher& v, VouArgs a, Out r) { OnALine(v, a, r, [&](model::ASplit& l) { l.amt = a.a[2].amount; }); }

// clang-format off
constexpr VouHandler kVouHandlers[] = {
    {B::vouGetBrFlags, [](CVoucher& v, VouArgs, Out r) { r.word = model::GetStatus(v.hdr); }},
    {B::VouSetType, [](CVoucher& v, VouArgs a, Out) { v.hdr.type = a.a[1].word; }},
    {B::VouGetType, [](CVoucher& v, VouArgs, Out r) { r.word = v.hdr.type; }},
    {B::VouGetTypeStr, [](CVoucher& v, VouArgs, Out r) {
       // VouSetType stores whatever number the script gives, so the type may have no entry; the
       // text is then empty.
       const model::VouType* t = model::GetVouType(v.hdr.type);
       r.text = t ? Cut(std::string(t->name), 50) : std::string();
     }},
    {B::VouAddAccEntry, AddAccLine, -1},
    {B::VouSetAAccount, SetAccount},
    {B::VouSetAcc, SetAccount},
    {B::VouSetAAmount, SetAccAmount},
    {B::VouSetAccAmount, SetAccAmount},
    {B::VouSetRef, [](CVoucher& v, VouArgs a, Out) { v.hdr.ref = Cut(a.a[1].text, 24); }},
    {B::VouSetRemark, [](CVoucher& v, VouArgs a, Out) { v.remark = Cut(a.a[1].text, 500); }},
    {B::VouSetADesc, [](CVoucher& v, VouArgs a, Out r) {
       // Written out instead of going through OnALine because the description is kept beside the
       // lines, not in the line itself.
       if (!ALine(v, Line(a))) r.word = 0;
       else v.lineDescr[size_t(Line(a))] = Cut(a.a[2].text, 800);
     }},
    {B::VouAddItemEntry, AddItemLine, -1},
    {B::VouSetCustomVouType, SetCustomType},
    {B::vouSetPostItems, [](CVoucher& v, VouArgs a, Out) { SetFlag(v.hdr, model::kVfPostItems, a.a[1].word != 0); }},
    {B::VouGetCustomVouType, [](CVoucher& v, VouArgs, Out r) {
       // cusVouId has a meaning only while the flag is set, so the flag is tested before the id is
       // used.
       r.text = (v.hdr.flags & model::kVfCusVou) ? model::CusVou().GetName(v.hdr.cusVouId) : std::string();
     }},
    {B::VouSetCreateOSB, [](CVoucher& v, VouArgs a, Out) { SetFlag(v.hdr, model::kVfCreateOsb, a.a[1].word != 0); }},
    {B::VouSetUnposted, [](CVoucher& v, VouArgs, Out) { v.hdr.flags |= model::kVfNoPost; }},
    {B::VouGetCustomVouId, [](CVoucher& v, VouArgs, Out r) { r.word = (v.hdr.flags & model::kVfCusVou) ? v.hdr.cusVouId : -1; }, -1},
    {B::VouIsEntryCooked, [](CVoucher& v, VouArgs a, Out r) { r.word = ALine(v, Line(a)) ? v.lines[size_t(Line(a))].isCoocked != 0 : 0; }},
    {B::VouItemEntryHasAcc, [](CVoucher& v, VouArgs a, Out r) { r.word = ILine(v, Line(a)) && v.items[size_t(Line(a))].acc == a.a[2].word; }},
    {B::VouSetDate, [](CVoucher& v, VouArgs a, Out) { v.hdr.date = a.a[1].word; }},
    {B::VouGetDate, [](CVoucher& v, VouArgs, Out r) { r.word = v.hdr.date; }},
    {B::VouGetAccCount, [](CVoucher& v, VouArgs, Out r) { r.word = v.hdr.cASplit; }},
    {B::VouGetItemCount, [](CVoucher& v, VouArgs, Out r) { r.word = v.hdr.cISplit; }},
    {B::VouGetItemAmount, [](CVoucher& v, VouArgs a, Out r) { r.amount = ILine(v, Line(a)) ? v.items[size_t(Line(a))].amt : 0; }},
    {B::VouSetItemAmount, [](CVoucher& v, VouArgs a, Out r) { OnILine(v, a, r, [&](model::ISplit& l) { l.amt = a.a[2].amount; }); }},
    {B::VouGetItemRate, [](CVoucher& v, VouArgs a, Out r) { r.amount = ILine(v, Line(a)) ? v.items[size_t(Line(a))].rate : 0; }},
    {B::VouSetItemRate, [](CVoucher& v, VouArgs a, Out r) { OnILine(v, a, r, [&](model::ISplit& l) { l.rate = a.a[2].amount; }); }},
    {B::VouGetPriItemQty, [](CVoucher& v, VouArgs a, Out r) { r.amount = ILine(v, Line(a)) ? v.items[size_t(Line(a))].qty : 0; }},
    {B::VouGetSecItemQty, [](CVoucher& v, VouArgs a, Out r) { r.amount = ILine(v, Line(a)) ? v.items[size_t(Line(a))].secQty : 0; }},
    {B::VouSetItemQty, [](CVoucher& v, VouArgs a, Out r) { OnILine(v, a, r, [&](model::ISplit& l) { l.qty = a.a[2].amount; }); }},
    {B::VouGetNumber, [](CVoucher& v, VouArgs, Out r) { r.text = v.hdr.vNum; }},
    {B::VouGetReferecne, [](CVoucher& v, VouArgs, Out r) { r.text = v.hdr.ref; }},
    {B::VouGetRemarkId, [](CVoucher& v, VouArgs, Out r) { r.word = v.hdr.rem; }},
    {B::VouGetItemUnit, ItemUnit},
    {B::VouSetIDesc, [](CVoucher& v, VouArgs a, Out r) {
       if (!ILine(v, Line(a))) r.word = 0;
       else v.itemDescr[size_t(Line(a))] = Cut(a.a[2].text, 800);
     }},
    {B::VouSetItemId, [](CVoucher& v, VouArgs a, Out r) {
       // An item is a master like an account, so its pick is renewed along with the id.
       OnILine(v, a, r, [&](model::ISplit& l) {
         l.item = a.a[2].word;
         Picked(v, l.item);
       });
     }},
    {B::VouSetSecItemQty, [](CVoucher& v, VouArgs a, Out r) { OnILine(v, a, r, [&](model::ISplit& l) { l.secQty = a.a[2].amount; }); }},
    {B::VouGetParty, [](CVoucher& v, VouArgs, Out r) { r.word = v.hdr.party; }},
    {B::VouGetCostCount, [](CVoucher& v, VouArgs a, Out r) { r.word = ALine(v, Line(a)) ? v.CostCount(Line(a)) : 0; }},
    {B::VouGetCostCenter, [](CVoucher& v, VouArgs a, Out r) {
       const model::CSplit* c = CostSplitAt(v, a);
       r.word = c ? c->cost : -1;
     }, -1},
    {B::VouGetCostAmount, [](CVoucher& v, VouArgs a, Out r) {
       // A missing split and a split of zero both read as 0; VouGetCostCount tells them apart.
       const model::CSplit* c = CostSplitAt(v, a);
       r.amount = c ? c->amt : 0;
     }},
    {B::VouGetIDesc, [](CVoucher& v, VouArgs a, Out r) { r.text = ILine(v, Line(a)) ? v.itemDescr[size_t(Line(a))] : std::string(); }},
    {B::VouGetADesc, [](CVoucher& v, VouArgs a, Out r) { r.text = ALine(v, Line(a)) ? v.lineDescr[size_t(Line(a))] : std::string(); }},
    {B::VouGetIDescId, [](CVoucher& v, VouArgs a, Out r) { r.word = ILine(v, Line(a)) ? v.items[size_t(Line(a))].descr : -1; }},
    {B::VouGetADescId, [](CVoucher& v, VouArgs a, Out r) { r.word = ALine(v, Line(a)) ? v.lines[size_t(Line(a))].descr : -1; }},
    {B::VouGetRemark, [](CVoucher& v, VouArgs, Out r) { r.text = v.remark; }},
    {B::VouGetAcc, [](CVoucher& v, VouArgs a, Out r) { r.word = ALine(v, Line(a)) ? v.lines[size_t(Line(a))].acc : -1; }},
    {B::VouGetItem, [](CVoucher& v, VouArgs a, Out r) { r.word = ILine(v, Line(a)) ? v.items[size_t(Line(a))].item : -1; }},
    {B::VouGetSundAcc, [](CVoucher& v, VouArgs a, Out r) {
       const int l = SundryLine(v, Line(a));
       r.word = l >= 0 ? v.lines[size_t(l)].acc : -1;
     }},
    {B::VouGetSundAmount, [](CVoucher& v, VouArgs a, Out r) {
       const int l = SundryLine(v, Line(a));
       r.amount = l >= 0 ? v.lines[size_t(l)].amt : 0;
     }},
    {B::VouGetAmount, [](CVoucher& v, VouArgs, Out r) { r.amount = DebitTotal(v); }},
    {B::VouGetAccAmount, [](CVoucher& v, VouArgs a, Out r) { r.amount = ALine(v, Line(a)) ? v.lines[size_t(Line(a))].amt : 0; }},
    {B::VouRevItemEntry, ReverseItemLine},
    {B::VouGetItemAccount, [](CVoucher& v, VouArgs a, Out r) { r.word = ILine(v, Line(a)) ? v.items[size_t(Line(a))].acc : -1; }},
    {B::VouSetItemAccount, [](CVoucher& v, VouArgs a, Out r) {
       OnILine(v, a, r, [&](model::ISplit& l) {
         l.acc = a.a[2].word;
         Picked(v, l.acc);
       });
     }},
    {B::VouSetNote, [](CVoucher& v, VouArgs a, Out) { v.note = Cut(a.a[1].text, 2000); }},
    {B::VouSetNumber, [](CVoucher& v, VouArgs a, Out r) {
       v.hdr.vNum = Cut(a.a[1].text, 25);
       // Replaces the 1 set by Run: this row answers 0 even though the number has been stored.
       r.word = 0;
     }},
};
// clang-format on

class VoucherValueBuiltins : public BuiltinProvider {
 public:
  VoucherValueBuiltins() : BuiltinProvider(true) {}  // writes only its calls' own argument slots
  bool Run(CScript& s, int row, CallArgs& a, CallResult& r) override {
    const VouHandler* h = index_.Find(row);
    if (!h) return false;
    CVoucher* v = VoucherOf(a.a[0]);
    if (!v) {  // no voucher in the variable: nothing happens
      r.word = h->none;
      r.amount = 0;
      // Only rows declared to return a text get one; the others leave r.text alone.
      if (BuiltinAt(row).result == kTypeString) r.text = std::string();
      return true;
    }
    // The default answer of a setter that writes no result. A reader returning a word must assign
    // its own, or the script sees 1.
    r.word = 1;
    // Handlers are not given the script, so Picked reaches its finds through this pointer. The
    // previous value is put back afterwards, so a run started inside another leaves the outer one
    // its own finds.
    const std::vector<model::MasterPick>* outer = runningFound;
    runningFound = &s.found;
    h->run(*v, a, r);
    runningFound = outer;
    return true;
  }
  std::vector<int> Rows() const override { return index_.Rows(); }

 private:
  // Run and Rows both work from this index, so a new row needs only its entry in kVouHandlers.
  HandlerIndex<VouHandler> index_{std::span<const VouHandler>(kVouHandlers)};
};

}  // namespace

BuiltinProvider& VoucherValueProvider() {
  // Built on the first call and shared by every later one, so the reference stays good and the
  // provider should hold no state of a single script.
  static VoucherValueBuiltins provider;
  return provider;
}

}  // namespace script
