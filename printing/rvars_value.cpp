// The value of one print variable and the expansion of a whole template.
// Amount variables yield a number that the dig and fmt options format.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/buffer/voutype.h"
#include "printing/prn_lookup.h"
#include "printing/rvar_codes.h"
#include "printing/rvars.h"

namespace printing {
namespace {

// Turns the text of one print variable into its printed value, and a template with variables in
// braces into finished text. ExpandRVars calls ExpandRVarsWith, which hands the text between each
// pair of braces to RVarValue; that parses it and lets Produce look for the value. Produce picks
// the entry once and then asks the steps in a fixed order, stopping at the first that knows the
// code. They share one Value, which starts empty, so a known variable without data prints as
// nothing. An amount stays a number until AmountText formats it at the very end.
constexpr size_t kMaxValueText = 4999;

// Holds either a text or a number, and isAmount tells which. While a step fills it, an amount
// leaves text empty; RVarValue later writes the formatted number there, so both kinds leave by the
// same route.
struct Value {
  std::string text;
  double amount = 0;
  bool isAmount = false;
  int unitDigits = -1;  // decimals of the unit for dig=u
  void Amount(double x, int digits = -1) {
    amount = x;
    isAmount = true;
    unitDigits = digits;
  }
};

// A negative account stands for none and is refused before the list is asked, and any result but 1
// counts as not found. Callers may use rec only after true.
bool GetAcc(int acc, model::AccRec& rec) { return acc >= 0 && model::AccList().GetAcc(acc, rec) == 1; }

// The range test needs the codes from kCftAmtDig0 to kCftAmtDig4 to stay in one unbroken run with
// no other type between them.
bool IsAmountField(int32_t type) {
  return type == model::kCftAmount || (type >= model::kCftAmtDig0 && type <= model::kCftAmtDig4);
}

// A custom field's stored text; a number for the Amount types.
void CustomValue(Value& val, const std::string& block, int index, int32_t type) {
  // A negative index means the field was not found. The value then stays empty instead of becoming
  // an amount of zero.
  if (index < 0) return;
  std::string text = model::CCusData::ValueOf(block, index);
  if (IsAmountField(type)) {
    double x = 0;
    core::TextToAmt(text.c_str(), x, 4);
    val.Amount(x);
  } else {
    val.text = text;
  }
}

// Joins two lookups: the field's index and type come from its name, the stored texts from the
// account's data handle. If either is missing, or the block cannot be read, the value stays empty.
void MasterCustom(Value& val, int acc, const std::string& name) {
  if (acc < 0) return;
  int32_t type = 0;
  int index = model::CusData().FindMasterField(acc, name, type);
  int32_t h = model::AccList().GetCusDataHandle(acc);
  std::string block;
  if (index < 0 || h < 0 || !model::CusData().GetValues(h, block)) return;
  CustomValue(val, block, index, type);
}

// Returns the unit's name and, when asked, its decimals. An unknown item or a unit outside 0 to 3
// gives an empty name and leaves *digits untouched, so callers set it to -1 beforehand to mean
// "not known".
std::string UnitName(int item, int unit, int* digits) {
  model::AccRec rec;
  if (!GetAcc(item, rec) || unit < 0 || unit > 3) return {};
  model::ItemUnit u = rec.Item().unit[size_t(unit)];
  if (digits) *digits = u.digits;
  return u.name;
}

// The field of a base voucher a variable shows.
enum BaseField { kBaseNumber, kBaseRef, kBaseDate };

// `field` of the voucher `levels` steps back along the line's bases.
void BaseVoucherValue(Value& val, const PrnCtx& ctx, const RVarEntry& e, int levels, BaseField field) {
  model::CVoucher base;
  // An account line has no item line to trace back from, so it prints nothing, as does a chain
  // with fewer steps than asked for. The voucher pointer needs no test here because Produce goes
  // on to the item step only with a voucher.
  if (e.itemLine < 0 || !ReadBaseVoucher(*ctx.voucher, e.itemLine, levels, base)) return;
  val.text = field == kBaseNumber ? base.hdr.vNum
              : field == kBaseRef  ? base.hdr.ref
                                   : std::string(core::DateText(base.hdr.date));
}

// The value of a variable is found in steps from the company outward to the
// entry's item: each step sets `val` for the codes it knows and returns true;
// false hands the code on to the next step.

// The company's, the report's and the page's variables, and the registers.
bool ReportValue(Value& val, int code, const PrnCtx& ctx) {
  const core::CompHdr& h = core::Company().hdr;
  char buf[64];
  // The register codes must be consecutive, since the distance from kR_a is the index: kR_c reads
  // registers[2].
  if (code >= kR_a && code <= kR_z) {
    val.Amount(ctx.registers[code - kR_a]);
    return true;
  }
  switch (code) {
    case kR_cname: val.text = h.name; return true;
    case kR_caddr1: val.text = h.addr1; return true;
    case kR_caddr2: val.text = h.addr2; return true;
    case kR_caddr3: val.text = h.addr3; return true;
    case kR_caddr4: val.text = h.addr4; return true;
    case kR_currH: val.text = h.currHigh; return true;
    case kR_currL: val.text = h.currLow; return true;
    case kR_pgno: PageNumberText(ctx, buf, sizeof buf); val.text = buf; return true;
    // A missing title is replaced by "" because a std::string must not be assigned a null pointer.
    case kR_rptName: val.text = ctx.reportTitle ? ctx.reportTitle : ""; return true;
    case kR_rptMode: val.text = ctx.reportMode ? ctx.reportMode : ""; return true;
    case kR_today: TodayText(buf, sizeof buf); val.text = buf; return true;
    case kR_time: NowText(buf, sizeof buf); val.text = buf; return true;
    // With asOn set, just the end of the period is shown. Without a period the text stays empty,
    // yet true is returned because the code is known and no later step should see it.
    case kR_dateRange:
      if (ctx.period && ctx.asOn) {
        val.text = std::string("Ason : ") + core::DateText(ctx.period->to);  // as the screen's heading
      } else if (ctx.period) {
        core::DateRangeText(*ctx.period, buf, sizeof buf);
        val.text = buf;
      }
      return true;
    // The title is a fixed array that may be filled to its last byte without a closing zero, so
    // the length search is bounded by the array's size.
    case kR_copyName: val.text = std::string(ctx.copyTitle, strnlen(ctx.copyTitle, sizeof ctx.copyTitle)); return true;
    default: return false;
  }
}

// The party's variables: a debtor's or creditor's account, else the
// voucher's additional information.
bool PartyValue(Value& val, int code, const PrnCtx& ctx, const RVarEntry& e, const RVarOptions& o) {
  const model::CVoucher* v = ctx.voucher;
  char buf[64];
  model::AccRec party;
  // Two tests of different strength: partyIsAcc says the party is an account that could be read,
  // debtorCreditor that IsPartyAcc accepts it as well. The record `party` is filled only when the
  // first holds.
  bool partyIsAcc = e.party >= 0 && GetAcc(e.party, party);
  bool debtorCreditor = partyIsAcc && IsPartyAcc(e.party);
  switch (code) {
    // This step also runs for reports without a voucher, hence the test of v before its additional
    // information is used. Field 0 there holds the name.
    case kR_pName:
      if (debtorCreditor) val.text = party.name;
      else if (v) val.text = model::CCusData::ValueOf(v->addInfo, 0);
      return true;
    case kR_pDesc:
      if (debtorCreditor) val.text = party.descr;
      else if (v) val.text = model::CCusData::ValueOf(v->addInfo, 0);
      return true;
    // The four codes must be consecutive. For kR_paddr3 the difference is 2, which reads party
    // field 2, or field 3 of the additional information, where field 0 is taken by the name.
    case kR_paddr1: case kR_paddr2: case kR_paddr3: case kR_paddr4:
      if (debtorCreditor) val.text = PartyAccField(e.party, code - kR_paddr1);
      else if (v) val.text = model::CCusData::ValueOf(v->addInfo, 1 + code - kR_paddr1);
      return true;
    // Field numbers 4 to 11 carry on from the address fields 0 to 3. These variables do not fall
    // back on the voucher's additional information.
    case kR_pcst: val.text = PartyAccField(e.party, 4); return true;
    case kR_psst: val.text = PartyAccField(e.party, 5); return true;
    case kR_ppan: val.text = PartyAccField(e.party, 6); return true;
    case kR_pmail: val.text = PartyAccField(e.party, 7); return true;
    case kR_pfax: val.text = PartyAccField(e.party, 8); return true;
    case kR_pphm: val.text = PartyAccField(e.party, 9); return true;
    case kR_ppho: val.text = PartyAccField(e.party, 10); return true;
    case kR_pphr: val.text = PartyAccField(e.party, 11); return true;
    // Stored as text, not as an amount, so the dig and fmt options do not act on it.
    case kR_pcrlimit:
      if (debtorCreditor) {
        std::snprintf(buf, sizeof buf, "%d", party.Party().crLimit);
        val.text = buf;
      }
      return true;
    // Without a readable account -1 is passed, at which MasterCustom returns at once and the value
    // stays empty.
    case kR_pCus: MasterCustom(val, partyIsAcc ? e.party : -1, o.cusfld); return true;
    // With no party the value stays empty; setting an amount here would print a zero instead.
    case kR_pAmt: if (e.party >= 0) val.Amount(e.partyAmt); return true;
    // The counterpart of kR_pName: it prints just those accounts that are not a debtor or
    // creditor, so a template can place both and get one of them.
    case kR_nonPName: if (partyIsAcc && !debtorCreditor) val.text = party.name; return true;
    default: return false;
  }
}

// The voucher's header and the totals run so far.
bool VoucherValue(Value& val, int code, const PrnCtx& ctx, const model::CVoucher& vou, const RVarOptions& o) {
  const model::CVoucher* v = &vou;
  switch (code) {
    case kR_date: val.text = core::DateText(v->hdr.date); return true;
    case kR_vNum: val.text = v->hdr.vNum; return true;
    // A type that is no longer found prints as empty, not as a failed variable.
    case kR_vType: {
      const model::VouType* vt = model::GetVouType(v->hdr.type);
      if (vt) val.text = vt->name;
      return true;
    }
    case kR_ref: val.text = v->hdr.ref; return true;
    case kR_rem: val.text = v->remark; return true;
    case kR_note: val.text = v->note; return true;
    case kR_vCus: {
      int32_t type = 0;
      CustomValue(val, v->cusData, model::CusData().FindVouField(*v, o.cusfld, type), type);
      return true;
    }
    // Adds four sums, the debit and credit sides of the item lines and of the account lines.
    // Nothing is subtracted here, unlike in the net totals below.
    case kR_vCusTot: {
      const model::CCusData& cd = model::CusData();
      val.Amount(cd.SumISplitDr(*v, o.cusfld) + cd.SumISplitCr(*v, o.cusfld) + cd.SumASplitDr(*v, o.cusfld) +
                 cd.SumASplitCr(*v, o.cusfld));
      return true;
    }
    // These totals are read from the context as they stand at this moment; nothing is added up
    // here. The net ones are debit less credit: 500 debit and 120 credit give 380, and a negative
    // result means more credit.
    case kR_rtQty: val.Amount(ctx.runQty); return true;
    case kR_rtAmt: val.Amount(ctx.runDr - ctx.runCr); return true;
    case kR_rtDrAmt: val.Amount(ctx.runDr); return true;
    case kR_rtCrAmt: val.Amount(ctx.runCr); return true;
    case kR_iTot: val.Amount(ctx.itemDrTotal - ctx.itemCrTotal); return true;
    case kR_iDrTot: val.Amount(ctx.itemDrTotal); return true;
    case kR_iCrTot: val.Amount(ctx.itemCrTotal); return true;
    case kR_aTot: val.Amount(ctx.accDrTotal - ctx.accCrTotal); return true;
    case kR_aDrTot: val.Amount(ctx.accDrTotal); return true;
    case kR_aCrTot: val.Amount(ctx.accCrTotal); return true;
    case kR_qTot: val.Amount(ctx.qtyTotal); return true;
    default: return false;
  }
}

// The entry's variables (an account line or an item line of the voucher).
bool EntryValue(Value& val, int code, const PrnCtx& ctx, const model::CVoucher& vou, const RVarEntry& e,
                const RVarOptions& o) {
  const model::CVoucher* v = &vou;
  char buf[64];
  // The line numbers index the voucher's vectors without a bounds check, so RVarPickEntry must
  // give numbers that lie within this voucher, or negative ones for no line.
  const model::ISplit* is = e.itemLine >= 0 ? &v->items[size_t(e.itemLine)] : nullptr;
  const model::ASplit* as = e.accLine >= 0 ? &v->lines[size_t(e.accLine)] : nullptr;
  model::AccRec acc;
  bool haveAcc = GetAcc(e.acc, acc);
  switch (code) {
    // Kept as text, so the number is printed plainly whatever dig and fmt say.
    case kR_srNum: std::snprintf(buf, sizeof buf, "%d", ctx.serialNo); val.text = buf; return true;
    case kR_aName: if (haveAcc) val.text = acc.name; return true;
    case kR_aDescr: if (haveAcc) val.text = acc.descr; return true;
    // Descriptions sit in lists beside the lines, and such a list may be shorter than the lines
    // themselves. The size test turns a missing description into an empty text.
    case kR_eDescr: {
      const auto& list = as ? v->lineDescr : v->itemDescr;
      size_t i = size_t(as ? e.accLine : e.itemLine);
      if (i < list.size()) val.text = list[i];
      return true;
    }
    // One of the two pointers is set, because Produce returns earlier when both line numbers are
    // negative. Calling this step without that test would dereference null here.
    case kR_amt: val.Amount(is ? is->amt : as->amt); return true;
    case kR_eCus: {
      int32_t type = 0;
      if (as) {
        if (size_t(e.accLine) < v->lineCusData.size())
          CustomValue(val, v->lineCusData[size_t(e.accLine)],
                      model::CusData().FindASplitField(*v, e.accLine, o.cusfld, type), type);
      } else if (size_t(e.itemLine) < v->itemCusData.size()) {
        CustomValue(val, v->itemCusData[size_t(e.itemLine)],
                    model::CusData().FindISplitField(*v, e.itemLine, o.cusfld, type), type);
      }
      return true;
    }
    case kR_aCus: MasterCustom(val, haveAcc ? e.acc : -1, o.cusfld); return true;
    default: return false;
  }
}

// The item line's variables: the item, quantities and units, rate and
// discount, and the vouchers the line came from.
void ItemValue(Value& val, int code, const PrnCtx& ctx, const model::ISplit& line, const RVarEntry& e,
               const RVarOptions& o) {
  const model::ISplit* is = &line;
  model::AccRec item;
  // Names, code and custom fields come from the entry's item, while the units below are looked up
  // through the item stored in the line.
  bool haveItem = GetAcc(e.item, item);
  switch (code) {
    case kR_iCus: MasterCustom(val, haveItem ? e.item : -1, o.cusfld); return;
    case kR_iName: if (haveItem) val.text = item.name; return;
    case kR_iCode: if (haveItem) val.text = item.code; return;
    case kR_iDescr: if (haveItem) val.text = item.descr; return;
    case kR_iGName: if (haveItem) val.text = model::GrpList().GetName(item.parent); return;
    // The quantity in the line's own unit. Its decimals travel with the amount for dig=u; when the
    // unit cannot be read they stay -1 and AmountText uses the company's decimals.
    case kR_qty: {
      int digits = -1;
      UnitName(is->item, is->secUnit, &digits);
      val.Amount(is->secQty, digits);
      return;
    }
    // The same for the other quantity, which is counted in the item's unit 0.
    case kR_pqty: {
      int digits = -1;
      UnitName(is->item, 0, &digits);
      val.Amount(is->qty, digits);
      return;
    }
    case kR_unit: val.text = UnitName(is->item, is->secUnit, nullptr); return;
    case kR_punit: val.text = UnitName(is->item, 0, nullptr); return;
    case kR_rate: val.Amount(is->rate); return;
    // The gross as the line was worked from it (qty x rate rounded), and
    // the discount to the paisa.
    case kR_rintoq: val.Amount(core::RoundProduct(is->rate, is->secQty, core::CompanyCtx().decimals)); return;
    // The sign follows the line's amount: a rate of 10, a quantity of 3 and an amount of 27 give
    // 27 - 30 = -3, so a reduction is negative and a surcharge positive.
    case kR_disc: {
      const int d = core::CompanyCtx().decimals;
      val.Amount(core::RoundDec(is->amt - core::RoundProduct(is->rate, is->secQty, d), d));
      return;
    }
    // Of the gross in the line's own unit, as the discount above.
    case kR_pdisc: {
      const double base = core::RoundProduct(is->rate, is->secQty, core::CompanyCtx().decimals);
      // With the figures above this is (27 - 30) * 100 / 30 = -10. A gross of zero, or one that is
      // not a finite number, would make the division meaningless, so the value is left empty.
      if (base != 0 && std::isfinite(base)) val.Amount((is->amt - base) * 100 / base);
      return;
    }
    // The number is how many vouchers to go back: each further "b" in the variable's name is one
    // step more.
    case kR_bVnum: BaseVoucherValue(val, ctx, e, 1, kBaseNumber); return;
    case kR_bbVnum: BaseVoucherValue(val, ctx, e, 2, kBaseNumber); return;
    case kR_bbbVnum: BaseVoucherValue(val, ctx, e, 3, kBaseNumber); return;
    case kR_bRef: BaseVoucherValue(val, ctx, e, 1, kBaseRef); return;
    case kR_bbRef: BaseVoucherValue(val, ctx, e, 2, kBaseRef); return;
    case kR_bbbRef: BaseVoucherValue(val, ctx, e, 3, kBaseRef); return;
    case kR_bDate: BaseVoucherValue(val, ctx, e, 1, kBaseDate); return;
    case kR_bbDate: BaseVoucherValue(val, ctx, e, 2, kBaseDate); return;
    case kR_bbbDate: BaseVoucherValue(val, ctx, e, 3, kBaseDate); return;
    default: return;
  }
}

// The order matters. The entry is picked first since the party step needs it, and the company and
// party steps come before the voucher test so that reports without a voucher can use them. A code
// that no step fills leaves the value empty, and RVarValue still reports success.
void Produce(Value& val, int code, const PrnCtx& ctx, const RVarOptions& o) {
  RVarEntry e;
  RVarPickEntry(ctx, e, o);
  if (ReportValue(val, code, ctx) || PartyValue(val, code, ctx, e, o)) return;
  const model::CVoucher* v = ctx.voucher;
  if (!v || VoucherValue(val, code, ctx, *v, o)) return;
  // Past this point the steps read a line of the voucher, so at least one line number must be
  // valid.
  if (e.itemLine < 0 && e.accLine < 0) return;
  if (EntryValue(val, code, ctx, *v, e, o)) return;
  if (e.itemLine >= 0) ItemValue(val, code, ctx, v->items[size_t(e.itemLine)], e, o);
}

// Decimals are chosen in this order: a number given in dig, then the unit's decimals for dig=u,
// then the company's. A quantity in a unit with 3 decimals prints 3 with dig=u, 1 with dig=1, and
// the company's number without dig.
std::string AmountText(const Value& val, const RVarOptions& o) {
  int dec = core::CompanyCtx().decimals;
  if (o.dig >= 0) dec = o.dig;
  else if (o.dig == kDigUnit && val.unitDigits >= 0 && val.unitDigits <= 4) dec = val.unitDigits;
  double x = val.amount;
  const char* s = "";
  switch (o.fmt) {
    case kFmtU: s = core::AmtText(x, dec); break;
    case kFmtQ: s = core::AmtTextSigned(x, dec); break;
    case kFmtW: return core::AmtInWords(x, dec);
    // Prints amounts above zero and leaves others empty, while the next case does so for those
    // below zero. Two columns, one with each format, thus show an amount in one of them, and zero
    // in neither.
    case kFmtDr: s = core::AmtGt(x, 0, 4) ? core::AmtText(x, dec) : ""; break;
    case kFmtCr: s = core::AmtLt(x, 0, 4) ? core::AmtText(x, dec) : ""; break;
    default: s = core::AmtTextDrCr(x, dec); break;
  }
  return core::Trim(std::string(s));
}

}  // namespace

// Returns 0 when the text is not a variable, with out empty and amount 0, and 1 when it is, even
// if the value is empty. The text comes without its braces, and out must have room for
// kRVarOutSize bytes.
int RVarValue(const char* text, char* out, const PrnCtx& ctx, double& amount, int& isAmount) {
  out[0] = 0;
  amount = 0;
  isAmount = 0;
  RVarOptions o;
  if (!RVarParse(text, o)) return 0;
  Value val;
  Produce(val, o.code, ctx, o);
  if (val.isAmount) {
    val.text = AmountText(val, o);
    // The caller gets the number as it was held, not as printed: 12.345 with dig=2 still comes
    // back as 12.345, so sums made from it do not gather rounding differences.
    amount = val.amount;
    isAmount = 1;
  }
  core::StrNCopy(out, val.text.c_str(), kRVarOutSize);
  return 1;
}

// `room` limits the expansion as counted before onValue. The callback may lengthen a value, for
// instance by escaping it, so the returned string can be longer than room. Without a callback it
// never is.
std::string ExpandRVarsWith(const PrnCtx& ctx, const std::string& tmpl, size_t room,
                            const std::function<std::string(const std::string&)>& onValue) {
  std::string out;
  size_t n = 0;  // characters of the expansion, before onValue
  std::string value(kRVarOutSize, '\0');
  const char* p = tmpl.c_str();
  // Text and count must grow together, since the loop and the cut of a value both rely on n.
  auto plain = [&](char c) {
    out += c;
    ++n;
  };
  while (*p && n < room) {
    if (*p != '{') {
      plain(*p++);
      continue;
    }
    const char* close = std::strchr(p + 1, '}');
    if (!close) {  // an unclosed "{" is dropped
      ++p;
      continue;
    }
    // Leaves out both braces: in "{pgno}" the closing one is 5 characters on, which gives a length
    // of 4.
    size_t len = size_t(close - p - 1);
    double amount = 0;
    int isAmount = 0;
    // The length is tested first, so an overlong stretch between two braces is never parsed and is
    // printed as it stands.
    bool ok = len <= kMaxValueText &&
              RVarValue(std::string(p + 1, len).c_str(), value.data(), ctx, amount, isAmount) == 1;
    if (!ok) {  // printed as written; a "{" inside is tried again
      // Only the brace is passed over. In "{x {pgno}", once "x {pgno" is refused, "{x " is printed
      // and the page number is still expanded.
      plain(*p++);
      continue;
    }
    std::string text(value.c_str());
    // The loop condition keeps n below room, so the subtraction cannot wrap. With room 10 and 7
    // characters used, a value of 5 is cut to 3, and the loop then ends.
    if (text.size() > room - n) text.resize(room - n);
    n += text.size();
    out += onValue ? onValue(text) : text;
    // Goes on behind the closing brace in the template, so an inserted value is not expanded again
    // and braces within a name print literally.
    p = close + 1;
  }
  return out;
}

// outLen counts the closing zero, so at most outLen - 1 characters are copied. Zero is turned away
// first, as outLen - 1 would wrap to a huge room. The copy fits because no callback is passed that
// could lengthen the text.
void ExpandRVars(const PrnCtx& ctx, char* out, const char* tmpl, size_t outLen) {
  if (outLen == 0) return;
  const std::string text = ExpandRVarsWith(ctx, tmpl, outLen - 1, nullptr);
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
}

}  // namespace printing
