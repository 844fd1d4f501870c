// Evaluation of band-expression codes against the print context: a code is
// taken, its context checked, its operands evaluated left to right.
#include "printing/band_eval.h"

#include <cstring>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "printing/band_codes.h"
#include "printing/prn_lookup.h"

namespace printing {
namespace {

[[noreturn]] void Fail() { throw VarEvalFail{}; }

// The header's counts decide which line numbers are valid. The description and custom-data lists
// may be shorter, so they are checked by their own size where they are read.
int ItemCount(const model::CVoucher& v) { return v.hdr.cISplit; }
int LineCount(const model::CVoucher& v) { return v.hdr.cASplit; }

// Takes the next token; its row's context must be present.
const VarToken& Take(const PrnCtx& ctx, VarExpr& e) {
  if (e.pos >= e.count) Fail();
  // The reference stays valid while operands are taken, because they only move pos; several cases
  // still read t.row afterwards.
  const VarToken& t = e.tokens[e.pos++];
  int mask = kVarDefs[t.row].ctxMask;
  const model::CVoucher* v = ctx.voucher;
  // Rows that need an entry also need the voucher, so the two checks below can dereference v.
  if ((mask & (kCxVoucher | kCxAccEntry | kCxItemEntry)) && !v) Fail();
  if ((mask & kCxAccEntry) && (ctx.accEntry < 0 || ctx.accEntry >= LineCount(*v))) Fail();
  if ((mask & kCxItemEntry) && (ctx.itemEntry < 0 || ctx.itemEntry >= ItemCount(*v))) Fail();
  return t;
}

// An account that cannot be read fails the whole expression instead of printing as blank.
model::AccRec Acc(int acc) {
  model::AccRec rec;
  if (acc < 0 || model::AccList().GetAcc(acc, rec) != 1) Fail();
  return rec;
}

// Field n of a tab-separated value text; empty beyond its fields.
std::string TabField(const std::string& text, int n) {
  std::string out;
  if (n < 0 || !core::GetTabField(text.c_str(), n, out)) out.clear();
  return out;
}

// Unlike Acc, an account without custom data gives empty text, so the field prints blank.
std::string MasterCustom(int acc, int n) {
  int32_t h = model::AccList().GetCusDataHandle(acc);
  std::string text;
  if (h < 0 || !model::CusData().GetValues(h, text)) return {};
  return TabField(text, n);
}

// A unit index beyond the item's units gives empty text, but an item that cannot be read fails the
// expression through Acc.
std::string UnitName(const model::ISplit& line) {
  model::ItemInfo info = Acc(line.item).Item();
  return line.secUnit < info.unit.size() ? info.unit[line.secUnit].name : std::string();
}

// Index of sundry line n (account lines from 1 on whose isCoocked flag is clear), -1 beyond.
int SundryLine(const model::CVoucher& v, int n) {
  for (int i = 1; i < LineCount(v); ++i)
    if (!v.lines[size_t(i)].isCoocked && n-- == 0) return i;
  return -1;
}

// The item-line index operand: a failure outside the lines unless `soft`, then -1.
int ItemIndex(const PrnCtx& ctx, VarExpr& e, bool soft) {
  int n = VarsEvalInt(ctx, e);
  if (n >= 0 && n < ItemCount(*ctx.voucher)) return n;
  if (soft) return -1;
  Fail();
}
// The same rule as ItemIndex, for the account lines.
int LineIndex(const PrnCtx& ctx, VarExpr& e, bool soft) {
  int n = VarsEvalInt(ctx, e);
  if (n >= 0 && n < LineCount(*ctx.voucher)) return n;
  if (soft) return -1;
  Fail();
}

// Adds field n over the first `count` texts, or fewer when the list is shorter. x starts at 0 for
// each text, so one that yields no amount adds nothing.
double CustomTotal(const std::vector<std::string>& texts, int count, int n) {
  double sum = 0;
  int dec = core::CompanyCtx().decimals;
  for (int i = 0; i < count && size_t(i) < texts.size(); ++i) {
    double x = 0;
    core::TextToAmt(TabField(texts[size_t(i)], n).c_str(), x, dec);
    sum += x;
  }
  return sum;
}

}  // namespace

// v is null when there is no voucher. The cases that read it rely on their row's ctxMask having
// made Take check for it.
std::string VarsEvalString(const PrnCtx& ctx, VarExpr& e) {
  const VarToken& t = Take(ctx, e);
  const core::CompHdr& h = core::Company().hdr;
  const model::CVoucher* v = ctx.voucher;
  char buf[64];
  switch (t.row) {
    case k_cname: return h.name;
    case k_caddr1: return h.addr1;
    case k_caddr2: return h.addr2;
    case k_caddr3: return h.addr3;
    case k_caddr4: return h.addr4;
    case k_currH: return h.currHigh;
    case k_currL: return h.currLow;
    case k_pgno: PageNumberText(ctx, buf, sizeof buf); return buf;
    case k_rptName: return ctx.reportTitle ? ctx.reportTitle : "";
    case k_today: TodayText(buf, sizeof buf); return buf;
    case k_time: NowText(buf, sizeof buf); return buf;
    case k_aCus: {
      // The operands go into locals to fix their order: account first, then field number. As
      // arguments of one call they could be evaluated either way round and take each other's
      // tokens.
      int acc = VarsEvalAccount(ctx, e);
      int n = VarsEvalInt(ctx, e);
      return MasterCustom(acc, n);
    }
    case k_desc: return Acc(VarsEvalAccount(ctx, e)).descr;
    case k_code: return Acc(VarsEvalAccount(ctx, e)).code;
    case k_aAddr1: case k_aAddr2: case k_aAddr3: case k_aAddr4: case k_aCST: case k_aSST: case k_aPAN:
      // The distance from the first code selects the field, so these codes must keep consecutive
      // numbers in the order PartyAccField expects.
      return PartyAccField(VarsEvalAccount(ctx, e), t.row - k_aAddr1);
    case k_vouType: {
      const model::VouType* vt = model::GetVouType(v->hdr.type);
      return vt ? vt->name : "";
    }
    case k_vNum: return v->hdr.vNum;
    case k_ref: return v->hdr.ref;
    case k_remark: return v->remark;
    case k_unitAt: {
      // The soft lookup lets a form with more rows than the voucher has lines print blanks there.
      int n = ItemIndex(ctx, e, true);
      return n < 0 ? std::string() : UnitName(v->items[size_t(n)]);
    }
    case k_aDescAt: {
      int n = LineIndex(ctx, e, true);
      return n < 0 || size_t(n) >= v->lineDescr.size() ? std::string() : v->lineDescr[size_t(n)];
    }
    case k_iDescAt: {
      int n = ItemIndex(ctx, e, true);
      return n < 0 || size_t(n) >= v->itemDescr.size() ? std::string() : v->itemDescr[size_t(n)];
    }
    case k_addLessAt: {
      int n = LineIndex(ctx, e, true);
      if (n < 0) return {};
      double amt = v->lines[size_t(n)].amt;
      switch (v->hdr.type) {
        // The sign of the amount reads the opposite way in the two groups: -50 is "Add" on a sales
        // voucher and "Less" on a purchase. Zero gives "Less" in both.
        case model::kVtSales: case model::kVtQuotationOut: case model::kVtPOIn: return amt < 0 ? "Add" : "Less";
        case model::kVtPurchase: case model::kVtQuotationIn: case model::kVtPOOut: return amt > 0 ? "Add" : "Less";
        default: return {};
      }
    }
    case k_vCus: return TabField(v->cusData, VarsEvalInt(ctx, e));
    case k_eCusAt: {
      int n = ItemIndex(ctx, e, true);
      // Read even when n is -1, so a missing or wrong second operand still fails the expression.
      int f = VarsEvalInt(ctx, e);
      return n < 0 || size_t(n) >= v->itemCusData.size() ? std::string() : TabField(v->itemCusData[size_t(n)], f);
    }
    case k_sndDesc: {
      int n = SundryLine(*v, VarsEvalInt(ctx, e));
      return n < 0 || size_t(n) >= v->lineDescr.size() ? std::string() : v->lineDescr[size_t(n)];
    }
    case k_pName: case k_pAddr1: case k_pAddr2: case k_pAddr3: case k_pAddr4:
      return TabField(v->addInfo, t.row - k_pName);
    // The length is bounded by the size of the field, so a title that fills it without a closing
    // zero is not read past its end.
    case k_copyName: return std::string(ctx.copyTitle, strnlen(ctx.copyTitle, sizeof ctx.copyTitle));
    case k_unit: return UnitName(v->items[size_t(ctx.itemEntry)]);
    case k_iDesc: {
      size_t i = size_t(ctx.itemEntry);
      return i < v->itemDescr.size() ? v->itemDescr[i] : std::string();
    }
    case k_ieCus: {
      size_t i = size_t(ctx.itemEntry);
      int f = VarsEvalInt(ctx, e);
      return i < v->itemCusData.size() ? TabField(v->itemCusData[i], f) : std::string();
    }
    case k_iRefVouNo: case k_iRefVouRef: case k_iRefRefVouNo: case k_iRefRefVouRef: {
      model::CVoucher base;
      // The row sets both the depth and the field returned: k_iRefRefVouRef asks for two levels
      // and returns hdr.ref. A base voucher that cannot be read gives empty text.
      int levels = (t.row == k_iRefVouNo || t.row == k_iRefVouRef) ? 1 : 2;
      if (!ReadBaseVoucher(*v, ctx.itemEntry, levels, base)) return {};
      return (t.row == k_iRefVouNo || t.row == k_iRefRefVouNo) ? base.hdr.vNum : base.hdr.ref;
    }
    case k_aDesc: {
      size_t i = size_t(ctx.accEntry);
      return i < v->lineDescr.size() ? v->lineDescr[i] : std::string();
    }
    case k_aeCus: {
      size_t i = size_t(ctx.accEntry);
      int f = VarsEvalInt(ctx, e);
      return i < v->lineCusData.size() ? TabField(v->lineCusData[i], f) : std::string();
    }
    // Tested first because Acc would fail the expression, while a report without a party should
    // print blank here.
    case k_brparty: return IsPartyAcc(ctx.party) ? Acc(ctx.party).name : std::string();
    case k_BRPADDR1: case k_BRPADDR2: case k_BRPADDR3: case k_BRPADDR4: case k_BRPCST: case k_BRPSST: case k_BRPPAN:
      return PartyAccField(ctx.party, t.row - k_BRPADDR1);
    default: Fail();
  }
}

double VarsEvalAmount(const PrnCtx& ctx, VarExpr& e) {
  const VarToken& t = Take(ctx, e);
  const model::CVoucher* v = ctx.voucher;
  int dec = core::CompanyCtx().decimals;
  switch (t.row) {
    case 1: return t.decVal;
    case k_aAdd: {
      // The first operand is taken in a statement of its own, since the order within a sum is
      // unspecified. Nesting then works by position: k_aAdd k_aAdd k_iAmt k_qty k_rate gives
      // (k_iAmt + k_qty) + k_rate.
      double a = VarsEvalAmount(ctx, e);
      return a + VarsEvalAmount(ctx, e);
    }
    case k_aRev: return 0 - VarsEvalAmount(ctx, e);
    // Amounts have no blank value, so an index outside the lines fails here where the text codes
    // return empty text.
    case k_rateAt: return v->items[size_t(ItemIndex(ctx, e, false))].rate;
    case k_qtyAt: return v->items[size_t(ItemIndex(ctx, e, false))].secQty;
    case k_iAmtAt: return v->items[size_t(ItemIndex(ctx, e, false))].amt;
    case k_aAmtAt: return v->lines[size_t(LineIndex(ctx, e, false))].amt;
    case k_discAt: {
      const model::ISplit& s = v->items[size_t(ItemIndex(ctx, e, false))];
      // The line's gross as it is stored from (qty x rate rounded): the
      // discount the line was entered with, to the paisa.
      const int d = core::CompanyCtx().decimals;
      // Quantity 3 at rate 10.25 has a gross of 30.75; a stored amount of 30.00 gives -0.75. The
      // outer rounding removes the binary remainder of the subtraction.
      return core::RoundDec(s.amt - core::RoundProduct(s.secQty, s.rate, d), d);
    }
    case k_iTotal: {
      double sum = 0;
      for (int i = 0; i < ItemCount(*v); ++i) sum += v->items[size_t(i)].amt;
      return sum;
    }
    case k_aTotal: case k_crTotal: case k_drTotal: {
      double sum = 0;
      for (int i = 0; i < LineCount(*v); ++i) {
        double a = v->lines[size_t(i)].amt;
        // For amounts 100, -60 and -40, k_aTotal and k_drTotal give 100 and k_crTotal gives -100,
        // keeping its sign. k_aTotal compares at the company's decimals, the other two at four.
        bool take = t.row == k_aTotal ? core::AmtGt(a, 0, dec) != 0
                    : t.row == k_drTotal ? core::AmtGt(a, 0, 4) != 0 : core::AmtLt(a, 0, 4) != 0;
        if (take) sum += a;
      }
      return sum;
    }
    case k_pTotal:
      if (LineCount(*v) < 1) Fail();
      return v->lines[0].amt;
    case k_sndTotal: {
      double sum = 0;
      for (int i = 1; i < LineCount(*v); ++i)
        if (!v->lines[size_t(i)].isCoocked) sum += v->lines[size_t(i)].amt;
      return sum;
    }
    case k_sndAmt: {
      int n = SundryLine(*v, VarsEvalInt(ctx, e));
      if (n < 0) Fail();
      return v->lines[size_t(n)].amt;
    }
    case k_rtQty: return ctx.runQty;
    case k_ieCusTotal: return CustomTotal(v->itemCusData, ItemCount(*v), VarsEvalInt(ctx, e));
    case k_aeCusTotal: return CustomTotal(v->lineCusData, LineCount(*v), VarsEvalInt(ctx, e));
    case k_rate: return v->items[size_t(ctx.itemEntry)].rate;
    case k_qty: return v->items[size_t(ctx.itemEntry)].qty;
    case k_iAmt: return v->items[size_t(ctx.itemEntry)].amt;
    case k_aAmt: return v->lines[size_t(ctx.accEntry)].amt;
    default: Fail();
  }
}

int32_t VarsEvalInt(const PrnCtx& ctx, VarExpr& e) {
  const VarToken& t = Take(ctx, e);
  switch (t.row) {
    // Row 0 marks a number written in the expression; VarsParseExpr stored its value in the token.
    case 0: return t.intVal;
    case k_iAdd: {
      int64_t a = VarsEvalInt(ctx, e);
      // Added in 64 bits so that a sum beyond int32 is seen and fails: 2147483647 + 1 does not
      // wrap to a negative number.
      int64_t sum = a + VarsEvalInt(ctx, e);
      if (sum > INT32_MAX || sum < INT32_MIN) Fail();
      return int32_t(sum);
    }
    case k_aCrLimit: {
      int acc = VarsEvalAccount(ctx, e);
      // Only a party account's record is read as a party, so the kind is checked before Party() is
      // called.
      if (!IsPartyAcc(acc)) Fail();
      return Acc(acc).Party().crLimit;
    }
    case k_srNo: return ctx.serialNo;
    case k_iCurr: return ctx.itemEntry;
    case k_aCurr: return ctx.accEntry;
    default: Fail();
  }
}

// Returns the number as the voucher line holds it, without looking the account up. Callers deal
// with a bad one: Acc fails on it, and VarsEvalFormat prints a negative one as blank.
int32_t VarsEvalAccount(const PrnCtx& ctx, VarExpr& e) {
  const VarToken& t = Take(ctx, e);
  const model::CVoucher* v = ctx.voucher;
  switch (t.row) {
    case k_accAt: return v->lines[size_t(LineIndex(ctx, e, false))].acc;
    case k_itemAt: return v->items[size_t(ItemIndex(ctx, e, false))].item;
    case k_spAccAt: return v->items[size_t(ItemIndex(ctx, e, false))].acc;
    case k_sndAcc: {
      int n = SundryLine(*v, VarsEvalInt(ctx, e));
      // Fails where k_sndDesc returns empty text, since there is no account number to stand for a
      // missing line.
      if (n < 0) Fail();
      return v->lines[size_t(n)].acc;
    }
    case k_item: return v->items[size_t(ctx.itemEntry)].item;
    case k_spAcc: return v->items[size_t(ctx.itemEntry)].acc;
    case k_acc: return v->lines[size_t(ctx.accEntry)].acc;
    default: Fail();
  }
}

core::PackedDate VarsEvalDate(const PrnCtx& ctx, VarExpr& e) {
  const VarToken& t = Take(ctx, e);
  switch (t.row) {
    case k_vouDate: return ctx.voucher->hdr.date;
    case k_iRefVouDate: {
      model::CVoucher base;
      // A base voucher that cannot be read gives kNoDate, not a failure, so the field still counts
      // as evaluated.
      return ReadBaseVoucher(*ctx.voucher, ctx.itemEntry, 1, base) ? base.hdr.date : core::kNoDate;
    }
    default: Fail();
  }
}

bool VarsEvalPeriod(const PrnCtx& ctx, VarExpr& e, core::DateRange& pair) {
  const VarToken& t = Take(ctx, e);
  if (t.row != k_dateRange) Fail();
  // `pair` is left untouched here, so the caller must test the result before using it.
  if (!ctx.period) return false;
  pair = *ctx.period;
  return true;
}

}  // namespace printing
