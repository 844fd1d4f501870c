// The value of one print variable and the expansion of a whole template.
// Amount variables yield a number that the dig and fmt options format.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/amount.h"
#include "core/company.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/vouchers/voucher.h"
#include "model/vouchers/voutype.h"
#include "printing/prn_lookup.h"
#include "printing/rvar_codes.h"
#include "printing/rvars.h"

namespace printing {
namespace {

constexpr size_t kMaxFieldText = 4999;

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

bool GetAcc(int acc, model::AccRec& rec) { return acc >= 0 && model::AccList().GetAcc(acc, rec) == 1; }

bool IsAmountType(int32_t type) {
  return type == model::kCftAmount || (type >= model::kCftAmtDig0 && type <= model::kCftAmtDig4);
}

// A custom field's stored text; a number for the Amount types.
void CustomValue(Value& val, const std::string& block, int index, int32_t type) {
  if (index < 0) return;
  std::string text = model::CCusData::ValueOf(block, index);
  if (IsAmountType(type)) {
    double x = 0;
    core::TextToAmt(text.c_str(), x, 4);
    val.Amount(x);
  } else {
    val.text = text;
  }
}

void MasterCustom(Value& val, int acc, const std::string& name) {
  if (acc < 0) return;
  int32_t type = 0;
  int index = model::CusData().FindMasterField(acc, name, type);
  int32_t h = model::AccList().GetCusDataHandle(acc);
  std::string block;
  if (index < 0 || h < 0 || !model::CusData().GetValues(h, block)) return;
  CustomValue(val, block, index, type);
}

std::string UnitName(int item, int unit, int* digits) {
  model::AccRec rec;
  if (!GetAcc(item, rec) || unit < 0 || unit > 3) return {};
  model::ItemUnit u = rec.Item().unit[size_t(unit)];
  if (digits) *digits = u.digits;
  return u.name;
}

void BaseVoucherValue(Value& val, const PrnCtx& ctx, const RVarEntry& e, int levels, int what) {
  model::CVoucher base;
  if (e.itemLine < 0 || !ReadBaseVoucher(*ctx.voucher, e.itemLine, levels, base)) return;
  val.text = what == 0 ? base.hdr.vNum : what == 1 ? base.hdr.ref : std::string(core::DateText(base.hdr.date));
}

void Produce(Value& val, int code, const PrnCtx& ctx, const RVarOptions& o) {
  RVarEntry e;
  RVarPickEntry(ctx, e, o);
  const core::CompHdr& h = core::Company().hdr;
  const model::CVoucher* v = ctx.voucher;
  char buf[64];
  if (code >= kR_a && code <= kR_z) return val.Amount(ctx.registers[code - kR_a]);
  switch (code) {
    case kR_cname: val.text = h.name; return;
    case kR_caddr1: val.text = h.addr1; return;
    case kR_caddr2: val.text = h.addr2; return;
    case kR_caddr3: val.text = h.addr3; return;
    case kR_caddr4: val.text = h.addr4; return;
    case kR_currH: val.text = h.currHigh; return;
    case kR_currL: val.text = h.currLow; return;
    case kR_pgno: PageNumberText(ctx, buf, sizeof buf); val.text = buf; return;
    case kR_rptName: val.text = ctx.reportTitle ? ctx.reportTitle : ""; return;
    case kR_rptMode: val.text = ctx.reportMode ? ctx.reportMode : ""; return;
    case kR_today: TodayText(buf, sizeof buf); val.text = buf; return;
    case kR_time: NowText(buf, sizeof buf); val.text = buf; return;
    case kR_dateRange:
      if (ctx.period) {
        core::DateRangeText(*ctx.period, buf, sizeof buf);
        val.text = buf;
      }
      return;
    case kR_copyName: val.text = std::string(ctx.copyTitle, strnlen(ctx.copyTitle, sizeof ctx.copyTitle)); return;
    default: break;
  }
  // The party variables need a party.
  model::AccRec party;
  bool partyIsAcc = e.party >= 0 && GetAcc(e.party, party);
  bool debtorCreditor = partyIsAcc && IsPartyAcc(e.party);
  switch (code) {
    case kR_pName:
      if (debtorCreditor) val.text = party.name;
      else if (v) val.text = model::CCusData::ValueOf(v->addInfo, 0);
      return;
    case kR_pDesc:
      if (debtorCreditor) val.text = party.descr;
      else if (v) val.text = model::CCusData::ValueOf(v->addInfo, 0);
      return;
    case kR_paddr1: case kR_paddr2: case kR_paddr3: case kR_paddr4:
      if (debtorCreditor) val.text = PartyAccField(e.party, code - kR_paddr1);
      else if (v) val.text = model::CCusData::ValueOf(v->addInfo, 1 + code - kR_paddr1);
      return;
    case kR_pcst: val.text = PartyAccField(e.party, 4); return;
    case kR_psst: val.text = PartyAccField(e.party, 5); return;
    case kR_ppan: val.text = PartyAccField(e.party, 6); return;
    case kR_pmail: val.text = PartyAccField(e.party, 7); return;
    case kR_pfax: val.text = PartyAccField(e.party, 8); return;
    case kR_pphm: val.text = PartyAccField(e.party, 9); return;
    case kR_ppho: val.text = PartyAccField(e.party, 10); return;
    case kR_pphr: val.text = PartyAccField(e.party, 11); return;
    case kR_pcrlimit:
      if (debtorCreditor) {
        std::snprintf(buf, sizeof buf, "%d", party.Party().crLimit);
        val.text = buf;
      }
      return;
    case kR_pCus: MasterCustom(val, partyIsAcc ? e.party : -1, o.cusfld); return;
    case kR_pAmt: if (e.party >= 0) val.Amount(e.partyAmt); return;
    case kR_nonPName: if (partyIsAcc && !debtorCreditor) val.text = party.name; return;
    default: break;
  }
  if (!v) return;
  switch (code) {
    case kR_date: val.text = core::DateText(v->hdr.date); return;
    case kR_vNum: val.text = v->hdr.vNum; return;
    case kR_vType: {
      const model::VouType* vt = model::GetVouType(v->hdr.type);
      if (vt) val.text = vt->name;
      return;
    }
    case kR_ref: val.text = v->hdr.ref; return;
    case kR_rem: val.text = v->remark; return;
    case kR_note: val.text = v->note; return;
    case kR_vCus: {
      int32_t type = 0;
      CustomValue(val, v->cusData, model::CusData().FindVouField(*v, o.cusfld, type), type);
      return;
    }
    case kR_vCusTot: {
      const model::CCusData& cd = model::CusData();
      val.Amount(cd.SumISplitDr(*v, o.cusfld) + cd.SumISplitCr(*v, o.cusfld) + cd.SumASplitDr(*v, o.cusfld) +
                 cd.SumASplitCr(*v, o.cusfld));
      return;
    }
    case kR_rtQty: val.Amount(ctx.runQty); return;
    case kR_rtAmt: val.Amount(ctx.runDr - ctx.runCr); return;
    case kR_rtDrAmt: val.Amount(ctx.runDr); return;
    case kR_rtCrAmt: val.Amount(ctx.runCr); return;
    case kR_iTot: val.Amount(ctx.itemDrTotal - ctx.itemCrTotal); return;
    case kR_iDrTot: val.Amount(ctx.itemDrTotal); return;
    case kR_iCrTot: val.Amount(ctx.itemCrTotal); return;
    case kR_aTot: val.Amount(ctx.accDrTotal - ctx.accCrTotal); return;
    case kR_aDrTot: val.Amount(ctx.accDrTotal); return;
    case kR_aCrTot: val.Amount(ctx.accCrTotal); return;
    case kR_qTot: val.Amount(ctx.qtyTotal); return;
    default: break;
  }
  // Entry variables.
  if (e.itemLine < 0 && e.accLine < 0) return;
  const model::ISplit* is = e.itemLine >= 0 ? &v->items[size_t(e.itemLine)] : nullptr;
  const model::ASplit* as = e.accLine >= 0 ? &v->lines[size_t(e.accLine)] : nullptr;
  model::AccRec acc, item;
  bool haveAcc = GetAcc(e.acc, acc);
  bool haveItem = is && GetAcc(e.item, item);
  switch (code) {
    case kR_srNum: std::snprintf(buf, sizeof buf, "%d", ctx.serialNo); val.text = buf; return;
    case kR_aName: if (haveAcc) val.text = acc.name; return;
    case kR_aDescr: if (haveAcc) val.text = acc.descr; return;
    case kR_eDescr: {
      const auto& list = as ? v->lineDescr : v->itemDescr;
      size_t i = size_t(as ? e.accLine : e.itemLine);
      if (i < list.size()) val.text = list[i];
      return;
    }
    case kR_amt: val.Amount(is ? is->amt : as->amt); return;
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
      return;
    }
    case kR_aCus: MasterCustom(val, haveAcc ? e.acc : -1, o.cusfld); return;
    default: break;
  }
  if (!is) return;
  switch (code) {
    case kR_iCus: MasterCustom(val, haveItem ? e.item : -1, o.cusfld); return;
    case kR_iName: if (haveItem) val.text = item.name; return;
    case kR_iCode: if (haveItem) val.text = item.code; return;
    case kR_iDescr: if (haveItem) val.text = item.descr; return;
    case kR_iGName: if (haveItem) val.text = model::GrpList().GetName(item.parent); return;
    case kR_qty: {
      int digits = -1;
      UnitName(is->item, is->secUnit, &digits);
      val.Amount(is->secQty, digits);
      return;
    }
    case kR_pqty: {
      int digits = -1;
      UnitName(is->item, 0, &digits);
      val.Amount(is->qty, digits);
      return;
    }
    case kR_unit: val.text = UnitName(is->item, is->secUnit, nullptr); return;
    case kR_punit: val.text = UnitName(is->item, 0, nullptr); return;
    case kR_rate: val.Amount(is->rate); return;
    case kR_rintoq: val.Amount(is->rate * is->secQty); return;
    case kR_disc: val.Amount(is->amt - is->rate * is->qty); return;
    case kR_pdisc: {
      double base = is->rate * is->qty;
      if (base != 0 && std::isfinite(base)) val.Amount((is->amt - base) * 100 / base);
      return;
    }
    case kR_bVnum: BaseVoucherValue(val, ctx, e, 1, 0); return;
    case kR_bbVnum: BaseVoucherValue(val, ctx, e, 2, 0); return;
    case kR_bbbVnum: BaseVoucherValue(val, ctx, e, 3, 0); return;
    case kR_bRef: BaseVoucherValue(val, ctx, e, 1, 1); return;
    case kR_bbRef: BaseVoucherValue(val, ctx, e, 2, 1); return;
    case kR_bbbRef: BaseVoucherValue(val, ctx, e, 3, 1); return;
    case kR_bDate: BaseVoucherValue(val, ctx, e, 1, 2); return;
    case kR_bbDate: BaseVoucherValue(val, ctx, e, 2, 2); return;
    case kR_bbbDate: BaseVoucherValue(val, ctx, e, 3, 2); return;
    default: return;
  }
}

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
    case kFmtDr: s = core::AmtGt(x, 0, 4) ? core::AmtText(x, dec) : ""; break;
    case kFmtCr: s = core::AmtLt(x, 0, 4) ? core::AmtText(x, dec) : ""; break;
    default: s = core::AmtTextDrCr(x, dec); break;
  }
  return core::Trim(std::string(s));
}

}  // namespace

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
    amount = val.amount;
    isAmount = 1;
  }
  core::StrNCopy(out, val.text.c_str(), kRVarOutSize);
  return 1;
}

std::string ExpandRVarsWith(const PrnCtx& ctx, const std::string& tmpl, size_t room,
                            const std::function<std::string(const std::string&)>& onValue) {
  std::string out;
  size_t n = 0;  // characters of the expansion, before onValue
  std::string value(kRVarOutSize, '\0');
  const char* p = tmpl.c_str();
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
    size_t len = size_t(close - p - 1);
    double amount = 0;
    int isAmount = 0;
    bool ok = len <= kMaxFieldText &&
              RVarValue(std::string(p + 1, len).c_str(), value.data(), ctx, amount, isAmount) == 1;
    if (!ok) {  // printed as written; a "{" inside is tried again
      plain(*p++);
      continue;
    }
    std::string text(value.c_str());
    if (text.size() > room - n) text.resize(room - n);
    n += text.size();
    out += onValue ? onValue(text) : text;
    p = close + 1;
  }
  return out;
}

void ExpandRVars(const PrnCtx& ctx, char* out, const char* tmpl, size_t outLen) {
  if (outLen == 0) return;
  const std::string text = ExpandRVarsWith(ctx, tmpl, outLen - 1, nullptr);
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
}

}  // namespace printing
