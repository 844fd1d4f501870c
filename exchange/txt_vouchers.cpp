// Voucher blocks of text command files: every voucher id in id order (a
// deleted one as a placeholder, so ids stay aligned), read back through the
// voucher store as imported vouchers.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "core/company/company.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/aside.h"
#include "core/store/section.h"
#include "core/values/textutil.h"
#include "exchange/listed_lines.h"
#include "exchange/txtblocks.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grp.h"
#include "model/bills/batch.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvalue.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"

namespace exchange {

using model::CVoucher;
using model::CVouList;
using model::VouList;

namespace {

// A file may carry vouchers of later years than the new company's first;
// the books grow to hold them, but no further than this many years.
constexpr int32_t kMaxBookYears = 100;
// The question before a date extends the books by more than a year (No
// the default: the growth cannot be undone).
constexpr int kExtendAsk = 61259;
// The vouchers stored without the file's audited mark; the form for one.
constexpr int kUnmarkedMsg = 61970, kUnmarkedOneMsg = 61971;
// The vouchers left out for a way of entry the company lacks; the form for
// one; the question whether the rest of the import is kept.
constexpr int kUnheldMsg = 65121, kUnheldOneMsg = 65122, kKeepImportAsk = 65123;

// Grows the books so that `date` (read on line `dateLine`) lies inside
// them. Growth cannot be undone: more than twelve months at once (a
// mistyped year) is asked about first, and refused by a silent import.
void CoverDate(CTxtCmd& r, int32_t date, int dateLine) {
  if (date < 0) return;
  const int32_t month = core::MonthOf(date);
  const int32_t books = model::env::BooksCount();
  if (month < books) return;
  if (month >= kMaxBookYears * 12) throw CImpException("Voucher date beyond the company's years", dateLine);
  core::CCompany& co = core::Company();
  const int32_t last = co.hdr.firstMonth + ((month - co.hdr.firstMonth) / 12 + 1) * 12 - 1;
  const int32_t growth = last + 1 - books;
  if (growth > 12) {
    const std::string text = std::string("The date ") + core::DateText(date, 1) + " would extend the books by " +
                             std::to_string(growth) + " months";
    if (r.IsSilent() || !core::MsgBoxIdNoYes(kExtendAsk, core::DateText(date, 1), growth))
      throw CImpException(text, dateLine);
  }
  if (co.hooks.extendPostings) co.hooks.extendPostings(last);
  if (co.hooks.extendVoucherStats) co.hooks.extendVoucherStats(last);
  if (co.hooks.extendNumbering) co.hooks.extendNumbering(last);
  if (model::env::BooksCount() <= month) co.SetBooksEnd(last + 1);
}

void ReadAccLine(CTxtCmd& r, CVoucher& v, std::vector<int>& cusLines) {
  const int n = v.hdr.cASplit;
  if (n >= model::kMaxASplit) r.Fail("More than 100 account lines in a voucher");
  model::ASplit& l = v.lines[size_t(n)];
  CVouList::InitASplit(l);
  cusLines[size_t(n)] = 0;
  auto& costs = v.costSplits[size_t(n)];
  auto& osbs = v.osbSplits[size_t(n)];
  costs.clear();
  osbs.clear();
  v.lineCusData[size_t(n)].clear();
  v.lineDescr[size_t(n)].clear();
  int32_t cspCount = 0, osbCount = 0;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::AccSplBeg, tk::AccSplEnd,
                                 {{tk::Acc, l.acc}, {tk::Serv, l.acc}, {tk::Amt, l.amt}, {tk::FCooked, l.isCoocked}});
    if (k == 0) return;
    if (k == tk::CspCount || k == tk::OsbCount) {
      const int32_t c = r.GetInt();
      if (c < 0 || c > model::CAccList::kMaxAccs) r.Fail("Split count out of range");
      (k == tk::CspCount ? cspCount : osbCount) = c;
      (k == tk::CspCount ? costs.reserve(size_t(c)) : osbs.reserve(size_t(c)));
    } else if (k == tk::CostSplBeg) {
      if (int32_t(costs.size()) >= cspCount) r.Fail("Cost center count overflow");
      model::CSplit s;
      CVouList::InitCSplit(s);
      s.cost = -1;
      TxtCmdRead(r, tk::CostSplBeg, tk::CostSplEnd, {{tk::Cost, s.cost}, {tk::Amt, s.amt}});
      costs.push_back(s);
    } else if (k == tk::OsbBeg) {
      if (int32_t(osbs.size()) >= osbCount) r.Fail("Bill adjustment (osb) count overflow");
      model::OsbSplit s;
      TxtCmdRead(r, tk::OsbBeg, tk::OsbEnd, {{tk::Bill, s.bill}, {tk::Amt, s.amt}});
      osbs.push_back(s);
    } else if (k == tk::CusData) {
      v.lineCusData[size_t(n)] = r.GetStr();
      cusLines[size_t(n)] = r.GetLineNo();
      r.CheckLen(v.lineCusData[size_t(n)], size_t(model::kMaxCusValues), "CusData");
    } else if (k == tk::Remark) {
      v.lineDescr[size_t(n)] = r.GetStr();
      r.CheckLen(v.lineDescr[size_t(n)], size_t(model::kMaxDescr), "Remark");
    } else if (k == tk::AccSplEnd) {
      v.hdr.cASplit = n + 1;
      return;
    }
  }
}

void ReadItemLine(CTxtCmd& r, CVoucher& v, std::vector<int>& cusLines) {
  const int n = v.hdr.cISplit;
  if (n >= model::kMaxISplit) r.Fail("More than 500 item lines in a voucher");
  model::ISplit& l = v.items[size_t(n)];
  CVouList::InitISplit(l);
  cusLines[size_t(n)] = 0;
  v.itemCusData[size_t(n)].clear();
  v.itemDescr[size_t(n)].clear();
  bool secQty = false;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::ItemSplBeg, tk::ItemSplEnd,
                                 {{tk::Item, l.item}, {tk::Amt, l.amt}, {tk::Qty, l.qty}, {tk::SecUnit, l.secUnit},
                                  {tk::Rate, l.rate}, {tk::Acc, l.acc}, {tk::BatchId, l.batchId},
                                  {tk::Vnum, l.basedOnVou}, {tk::SplitId, l.basedOnSplit}});
    if (k == 0) return;
    if (k == tk::SecQty) {
      l.secQty = r.GetAmt();
      secQty = true;
    } else if (k == tk::CusData) {
      v.itemCusData[size_t(n)] = r.GetStr();
      cusLines[size_t(n)] = r.GetLineNo();
      r.CheckLen(v.itemCusData[size_t(n)], size_t(model::kMaxCusValues), "CusData");
    } else if (k == tk::Remark) {
      v.itemDescr[size_t(n)] = r.GetStr();
      r.CheckLen(v.itemDescr[size_t(n)], size_t(model::kMaxDescr), "Remark");
    } else if (k == tk::ItemSplEnd) {
      if (l.secUnit > 3) r.Fail("Unit number out of range");
      if (!secQty) l.secQty = l.qty;
      v.hdr.cISplit = n + 1;
      return;
    }
  }
}

// Sales and purchases written with account lines only get their item lines
// and party from them; a cost split naming no cost centre drops the line's splits.
void Complete(CVoucher& v) {
  const int type = v.hdr.type;
  if ((type == model::kVtSales || type == model::kVtPurchase) && v.hdr.cISplit == 0) {
    const int grp = type == model::kVtSales ? model::kGrpSales : model::kGrpPurchase;
    for (int i = 1; i < v.hdr.cASplit && v.hdr.cISplit < model::kMaxISplit; ++i) {
      model::ASplit& a = v.lines[size_t(i)];
      if (!model::AccList().IsLive(a.acc) || !model::AccList().IsUnder(a.acc, grp)) continue;
      model::ISplit& l = v.items[size_t(v.hdr.cISplit++)];
      CVouList::InitISplit(l);
      l.acc = a.acc;
      l.amt = a.amt;
      a.isCoocked = 1;
    }
  }
  if ((type == model::kVtSales || type == model::kVtPurchase) && v.hdr.party < 0 && v.hdr.cASplit > 0) {
    v.hdr.party = v.lines[0].acc;
    v.hdr.amtParty = v.lines[0].amt;
  }
  for (int i = 0; i < v.hdr.cASplit; ++i) {
    auto& costs = v.costSplits[size_t(i)];
    if (std::any_of(costs.begin(), costs.end(), [](const model::CSplit& s) { return s.cost < 0; })) costs.clear();
  }
}

// ---- Checks of the ids kept from the file ----

std::string Named(int32_t vou, const char* what, int32_t target) {
  char text[160];
  snprintf(text, sizeof text, "Voucher %d: %s %d", vou, what, target);
  return text;
}

// A bill must be a live voucher of the line's party that makes a bill.
bool BillFits(int32_t bill, int32_t party) {
  model::VouHdr h;
  if (bill < 0 || bill >= VouList().VouCount() || !VouList().GetHdr(bill, h)) return false;
  return !(h.flags & model::kVfDeleted) && (h.flags & model::kVfCreateOsb) && h.party == party;
}

// A base line must be a live line of the same item in a document.
bool BaseFits(int32_t vou, int32_t line, int32_t item, CVoucher& scratch) {
  if (vou < 0 || vou >= VouList().VouCount() || !VouList().Read(vou, scratch, model::kVpItems)) return false;
  const model::VouType* t = model::GetVouType(scratch.hdr.type);
  if (!t || !(t->classBits & model::kVcPending)) return false;
  return line >= 0 && line < scratch.hdr.cISplit && scratch.items[size_t(line)].item == item;
}

bool BatchFits(int32_t batch, int32_t item) {
  model::BatchRec rec;
  return batch >= 0 && batch < model::BatchList().GetCount() && model::BatchList().GetBatch(batch, rec) &&
         rec.item == item;
}

// Checks the references of `v` (to be id `id`) that point at vouchers
// stored before the file, dropping those that do not fit; in-file ones are
// remembered for the check after the last voucher.
void CheckRefsBeforeAdd(VouImport& st, CVoucher& v, int32_t id, CVoucher& scratch) {
  for (int i = 0; i < v.hdr.cASplit; ++i) {
    auto& osbs = v.osbSplits[size_t(i)];
    for (size_t s = 0; s < osbs.size();) {
      const int32_t bill = osbs[s].bill;
      if (bill >= st.firstId) {
        st.refs.push_back({id, i, int32_t(s), 0});
        ++s;
      } else if (!BillFits(bill, v.lines[size_t(i)].acc)) {
        st.dropped.push_back(Named(id, "bill", bill));
        osbs.erase(osbs.begin() + std::ptrdiff_t(s));
      } else {
        ++s;
      }
    }
  }
  for (int i = 0; i < v.hdr.cISplit; ++i) {
    model::ISplit& l = v.items[size_t(i)];
    if (l.basedOnVou != -1) {
      if (l.basedOnVou >= st.firstId) st.refs.push_back({id, i, 0, 1});
      else if (!BaseFits(l.basedOnVou, l.basedOnSplit, l.item, scratch)) {
        st.dropped.push_back(Named(id, "based on voucher", l.basedOnVou));
        l.basedOnVou = -1;
        l.basedOnSplit = -1;
      }
    }
    if (l.batchId != -1 && !BatchFits(l.batchId, l.item)) {
      st.dropped.push_back(Named(id, "batch", l.batchId));
      l.batchId = -1;
    }
  }
}

// What voucher `v` names that the company does not hold, in the words the
// import tells: the custom voucher type or cash counter by its number as the
// file gives it, with the base type it is for and, for a type held here for
// another base type, what that one is.
std::string UnheldWords(const model::UnheldWay& way, const CVoucher& v) {
  const std::string number = std::to_string(way.id);
  if (way.kind == model::UnheldWay::Kind::kCounter) return "cash counter " + number;
  const auto typeName = [](int32_t type) {
    const model::VouType* t = model::GetVouType(type);
    return t ? std::string(t->name) : "type " + std::to_string(type);
  };
  std::string words = "custom voucher type " + number + " for " + typeName(v.hdr.type) + " vouchers";
  if (const model::CusVouRec* here = model::CusVou().GetDef(way.id))
    words += " (here type " + number + " is \"" + here->name + "\", for " + typeName(here->vouType) + " vouchers)";
  return words;
}

// What a voucher left out with those it depends on is said as.
constexpr const char* kDependantWords = "a bill or document of a voucher not imported";

// Voucher `v` adjusts a bill of a voucher left out, or takes a line of a
// document left out.
bool DependsOnLeftOut(const VouImport& st, const CVoucher& v) {
  if (st.leftOut.empty()) return false;
  for (int i = 0; i < v.hdr.cASplit; ++i)
    for (const model::OsbSplit& s : v.osbSplits[size_t(i)])
      if (st.leftOut.count(s.bill)) return true;
  for (int i = 0; i < v.hdr.cISplit; ++i)
    if (st.leftOut.count(v.items[size_t(i)].basedOnVou)) return true;
  return false;
}

// A custom type or cash counter the company lacks would be refused by the
// store, voucher after voucher, and so would every later voucher adjusting
// such a voucher's bill (as one deleted): such a voucher is left out here
// (true), counted by what it names and told once after the file. (Both
// kinds at once is the store's refusal.) A placeholder keeps the later ids,
// as for a refused voucher.
bool LeftOutUnheld(VouImport& st, const CVoucher& v) {
  const model::UnheldWay way = VouList().Checks().UnheldEntryWay(v);
  std::string words;
  if (way && way.kind != model::UnheldWay::Kind::kBoth)
    words = UnheldWords(way, v);
  else if (DependsOnLeftOut(st, v))
    words = kDependantWords;
  else
    return false;
  st.leftOut.insert(VouList().VouCount() + st.pendingPlaceholders);
  ++st.pendingPlaceholders;
  for (auto& [named, count] : st.unheld)
    if (named == words) {
      ++count;
      return true;
    }
  st.unheld.emplace_back(words, 1);
  return true;
}

void WritePendingPlaceholders(VouImport& st) {
  for (; st.pendingPlaceholders > 0; --st.pendingPlaceholders) VouList().AddPlaceholder();
}

}  // namespace

// ---- Import state ----

VouImport::VouImport()
    : accCusLine(size_t(model::kMaxASplit)), itemCusLine(size_t(model::kMaxISplit)), buf_(new CVoucher(0)),
      scratch_(new CVoucher(0)) {}
VouImport::~VouImport() {
  delete buf_;
  delete scratch_;
}
CVoucher& VouImport::Buffer() { return *buf_; }
CVoucher& VouImport::Scratch() { return *scratch_; }

void VouImport::Reset() {
  CVoucher& v = *buf_;
  const int items = std::max(usedItems_, std::clamp(v.hdr.cISplit, 0, model::kMaxISplit));
  const int lines = std::max(usedLines_, std::clamp(v.hdr.cASplit, 0, model::kMaxASplit));
  const int32_t date = v.hdr.date;
  v.hdr = model::VouHdr();
  v.hdr.date = date;
  for (int i = 0; i < items; ++i) {
    CVouList::InitISplit(v.items[size_t(i)]);
    v.itemCusData[size_t(i)].clear();
    v.itemDescr[size_t(i)].clear();
    v.newBatch[size_t(i)] = 0;
  }
  for (int i = 0; i < lines; ++i) {
    CVouList::InitASplit(v.lines[size_t(i)]);
    v.costSplits[size_t(i)].clear();
    v.osbSplits[size_t(i)].clear();
    v.lineCusData[size_t(i)].clear();
    v.lineDescr[size_t(i)].clear();
  }
  v.remark.clear();
  v.note.clear();
  v.cusData.clear();
  v.addInfo.clear();
  // Each voucher of the file names its masters as they are when it is
  // read: the ones the vouchers before it named are not its picks (kept,
  // they made every add look through all of them).
  v.picks.clear();
  cusLine = 0;
  usedItems_ = usedLines_ = 0;
}

// ---- Import ----

bool ImportVouTxt(CTxtCmd& r, VouImport& st) {
  CVoucher& v = st.Buffer();
  st.Reset();
  VouList().RefreshCounts();
  if (st.firstId < 0) {
    st.firstId = VouList().VouCount();
    core::GetHost().ProgressSet("Importing voucher ...");  // once: nothing redraws per voucher
  }
  model::VouHdr& h = v.hdr;
  h.type = -1;
  h.date = -1;
  int dateLine = 0;
  for (;;) {
    const int32_t k = TxtCmdRead(
        r, tk::VouBeg, tk::VouEnd,
        {{tk::Remark, v.remark, size_t(model::kMaxRemark)}, {tk::Note, v.note, size_t(model::kMaxNote)},
         {tk::VouNum, h.vNum, model::kVNumWidth - 1}, {tk::Voutype, h.type},
         {tk::Ref, h.ref, model::kRefWidth - 1}, {tk::Cons, h.flags, model::kVfCons},
         {tk::Nopost, h.flags, model::kVfNoPost}, {tk::Cancel, h.flags, model::kVfCanceled},
         {tk::Osb, h.flags, model::kVfCreateOsb}, {tk::Audited, h.flags, model::kVfAudited},
         {tk::Postitems, h.flags, model::kVfPostItems}, {tk::IsCusVou, h.flags, model::kVfCusVou},
         {tk::IsCcVou, h.flags, model::kVfCcVou}, {tk::CcCusVouId, h.cusVouId}});
    if (k == 0) return true;  // the file ended inside the block: the import fails
    if (k == tk::Date) {
      h.date = r.GetDate();
      dateLine = r.GetLineNo();
    } else if (k == tk::PartyAmt) h.amtParty = r.GetAmt();
    else if (k == tk::Party) h.party = r.GetRow();
    else if (k == tk::ReconnDate) h.reConDate = r.GetDate();
    else if (k == tk::PartyInfo) {
      v.addInfo = r.GetStr();
      r.CheckLen(v.addInfo, size_t(model::kMaxAddInfo), "PartyInfo");
    } else if (k == tk::CusData) {
      v.cusData = r.GetStr();
      st.cusLine = r.GetLineNo();
      r.CheckLen(v.cusData, size_t(model::kMaxCusValues), "CusData");
    } else if (k == tk::AccSplBeg) {
      ReadAccLine(r, v, st.accCusLine);
    } else if (k == tk::ItemSplBeg) {
      ReadItemLine(r, v, st.itemCusLine);
    } else if (k == tk::VouEnd) {
      break;
    }
  }
  if (LeftOutUnheld(st, v)) return true;
  Complete(v);
  RoundImportedMoney(r, st, v);
  model::CusBlockAt at;
  if (const model::CusRefusal why = model::CheckVoucherCusValues(v, &at)) {
    // Named at the line that held the values refused.
    const int line = at.kind == 0 ? st.cusLine : (at.kind == 1 ? st.accCusLine : st.itemCusLine)[size_t(at.line)];
    throw CImpException(why.Text(), line ? line : r.GetLineNo());
  }
  CoverDate(r, h.date, dateLine ? dateLine : r.GetLineNo());
  WritePendingPlaceholders(st);
  // The company script's handlers may wait on the person (a form): with a
  // run's section held, each runs with the sections set aside
  // (core::SetAside). The id the voucher takes is known once the section is
  // held again.
  int allowed = 0;
  {
    std::optional<core::SetAside> aside;
    if (VouList().RunsHandler(model::AddHook::kBefore)) aside.emplace();
    allowed = VouList().BeforeAdd(v);
  }
  const bool afterAside = VouList().RunsHandler(model::AddHook::kAfter);
  const int32_t id = VouList().VouCount();
  if (allowed) CheckRefsBeforeAdd(st, v, id, st.Scratch());
  // A file's audited mark (a browser's Export Vouchers writes it) goes on
  // only by a user who may mark vouchers audited: for another the voucher
  // goes in without it, counted and told once after the file.
  const bool unmarked = allowed && CVouList::MarkRefused(0, h.flags);
  if (unmarked) h.flags &= ~uint32_t(model::kVfAudited);
  if (allowed && VouList().Add(v, {.skipAfterHook = afterAside,
                                   .importing = true,
                                   .leavePosting = st.leavePosting,
                                   .beforeAddRan = true})) {
    const int32_t added = VouList().Appended();
    if (unmarked) ++st.unmarked;
    if (st.leavePosting) st.postingLeft.push_back(added);
    if (afterAside) {
      const core::SetAside aside;
      VouList().AfterAdd(v, added);
    }
    return true;
  }
  // Skipped, should the import go on: a placeholder keeps the later ids of
  // the file aligned, once a later voucher of the file comes.
  ++st.pendingPlaceholders;
  st.refs.erase(std::remove_if(st.refs.begin(), st.refs.end(), [id](const VouImport::Ref& x) { return x.vou == id; }),
                st.refs.end());
  return false;
}

void PostLeftVouchers(std::vector<int32_t>& ids) {
  if (ids.empty()) return;
  const core::WriteSection section(core::SectionId::kImportRun);
  if (!section) return;
  CVoucher v(0);
  for (const int32_t id : ids)
    if (VouList().Read(id, v, model::kVpAll)) VouList().Posting().Post(v, id, {.importing = true});
  ids.clear();
}

void ImportDelVouTxt(CTxtCmd& r, VouImport& st) {
  TxtCmdRead(r, tk::DelVouBeg, tk::DelVouEnd, {});
  WritePendingPlaceholders(st);
  VouList().AddPlaceholder();
}

void CheckImportedIds(VouImport& st) {
  if (st.refs.empty()) return;
  CVoucher v(0), old(0), scratch(0);
  size_t i = 0;
  while (i < st.refs.size()) {
    const int32_t id = st.refs[i].vou;
    if (!VouList().Read(id, v, model::kVpAll)) {
      ++i;
      continue;
    }
    bool changed = false;
    for (; i < st.refs.size() && st.refs[i].vou == id; ++i) {
      const VouImport::Ref& ref = st.refs[i];
      if (ref.kind == 0) {
        auto& osbs = v.osbSplits[size_t(ref.line)];
        model::OsbSplit& s = osbs[size_t(ref.slot)];
        if (s.bill != -1 && !BillFits(s.bill, v.lines[size_t(ref.line)].acc)) {
          st.dropped.push_back(Named(id, "bill", s.bill));
          s.bill = -1;  // removed below, after the slots of this line were checked
          changed = true;
        }
      } else if (ref.kind == 1) {
        model::ISplit& l = v.items[size_t(ref.line)];
        if (!BaseFits(l.basedOnVou, l.basedOnSplit, l.item, scratch)) {
          st.dropped.push_back(Named(id, "based on voucher", l.basedOnVou));
          l.basedOnVou = -1;
          l.basedOnSplit = -1;
          changed = true;
        }
      }
    }
    if (!changed) continue;
    for (int n = 0; n < v.hdr.cASplit; ++n) {
      auto& osbs = v.osbSplits[size_t(n)];
      osbs.erase(std::remove_if(osbs.begin(), osbs.end(), [](const model::OsbSplit& s) { return s.bill == -1; }),
                 osbs.end());
    }
    VouList().Read(id, old, model::kVpAll);
    VouList().Records().Rewrite(id, v, model::kVpAll, old);
  }
}

void TellUnmarked(const VouImport& st, std::vector<std::string>* log) {
  if (st.unmarked == 0) return;
  const int id = st.unmarked == 1 ? kUnmarkedOneMsg : kUnmarkedMsg;
  const std::string text = core::FormatMsgId(id, st.unmarked);
  if (log) log->push_back(text);
  else core::GetHost().Message(id, text, core::kMbOk | core::kMbIconInformation);
}

bool KeepAfterUnheld(const VouImport& st, std::vector<std::string>* log) {
  int total = 0;
  for (const auto& [named, count] : st.unheld) total += count;
  if (total == 0) return true;
  ListedLines lines;
  for (const auto& [named, count] : st.unheld)
    lines.Add(total > 1 ? named + ": " + std::to_string(count) + (count == 1 ? " voucher" : " vouchers") : named);
  const std::string list = lines.Text("\n    ", "");
  const std::string text = total == 1 ? core::FormatMsgId(kUnheldOneMsg, list) : core::FormatMsgId(kUnheldMsg, total, list);
  if (log) log->push_back(text);
  return core::MsgBoxIdYesNo(kKeepImportAsk, text) != 0;
}

void ShowDropped(const VouImport& st) {
  if (st.dropped.empty()) return;
  std::string text = "These references of the imported vouchers point at no fitting voucher and were dropped:\n";
  for (size_t i = 0; i < st.dropped.size() && i < 40; ++i) text += "\n" + st.dropped[i];
  if (st.dropped.size() > 40) text += "\n... and " + std::to_string(st.dropped.size() - 40) + " more";
  core::GetHost().Message(0, text, core::kMbOk | core::kMbIconExclamation);
}

// ---- Export ----

void ExportVouTxt(CTxtCmd& w, FILE* f, const model::LeavingVou& leaving) {
  const CVoucher& v = *leaving;
  const model::VouHdr& h = v.hdr;
  model::CAccList& acc = model::AccList();
  w.PutBeg(f, tk::VouBeg);
  w.PutStr(f, tk::Remark, v.remark);
  w.PutPara(f, tk::Note, v.note);
  w.PutDate(f, tk::Date, h.date);
  w.PutStr(f, tk::VouNum, h.vNum);
  w.PutVType(f, tk::Voutype, h.type);
  w.PutStr(f, tk::Ref, h.ref);
  static const struct {
    int32_t key;
    uint32_t bit;
  } kFlags[] = {{tk::Cons, model::kVfCons},         {tk::Nopost, model::kVfNoPost},
                {tk::Cancel, model::kVfCanceled},   {tk::Osb, model::kVfCreateOsb},
                {tk::Audited, model::kVfAudited},   {tk::Postitems, model::kVfPostItems},
                {tk::IsCusVou, model::kVfCusVou},   {tk::IsCcVou, model::kVfCcVou}};
  for (const auto& fl : kFlags)
    if (h.flags & fl.bit) w.PutCmd(f, fl.key);
  w.PutInt(f, tk::CcCusVouId, h.cusVouId);
  if (h.reConDate >= 0) w.PutDate(f, tk::ReconnDate, h.reConDate);
  if (h.party >= 0) {
    w.PutAcc(f, tk::Party, h.party);
    w.PutAmt(f, tk::PartyAmt, h.amtParty);
  }
  for (int i = 0; i < std::clamp(h.cASplit, 0, model::kMaxASplit); ++i) {
    const model::ASplit& l = v.lines[size_t(i)];
    w.PutBeg(f, tk::AccSplBeg);
    const bool serv = h.type == model::kVtService && acc.IsLive(l.acc) && acc.GetKind(l.acc) == 4;
    w.PutAcc(f, serv ? tk::Serv : tk::Acc, l.acc);
    w.PutAmt(f, tk::Amt, l.amt);
    w.PutInt(f, tk::FCooked, l.isCoocked);
    const auto& costs = v.costSplits[size_t(i)];
    const auto& osbs = v.osbSplits[size_t(i)];
    w.PutInt(f, tk::CspCount, int32_t(costs.size()));
    w.PutInt(f, tk::OsbCount, int32_t(osbs.size()));
    if (!v.lineDescr[size_t(i)].empty()) w.PutStr(f, tk::Remark, v.lineDescr[size_t(i)]);
    if (!v.lineCusData[size_t(i)].empty()) w.PutStr(f, tk::CusData, v.lineCusData[size_t(i)]);
    for (const model::CSplit& s : costs) {
      w.PutBeg(f, tk::CostSplBeg);
      w.PutAcc(f, tk::Cost, s.cost);
      w.PutAmt(f, tk::Amt, s.amt);
      w.PutEnd(f, tk::CostSplEnd);
    }
    for (const model::OsbSplit& s : osbs) {
      w.PutBeg(f, tk::OsbBeg);
      w.PutInt(f, tk::Bill, s.bill);
      w.PutAmt(f, tk::Amt, s.amt);
      w.PutEnd(f, tk::OsbEnd);
    }
    w.PutEnd(f, tk::AccSplEnd);
  }
  for (int i = 0; i < std::clamp(h.cISplit, 0, model::kMaxISplit); ++i) {
    const model::ISplit& l = v.items[size_t(i)];
    w.PutBeg(f, tk::ItemSplBeg);
    w.PutAcc(f, tk::Item, l.item);
    w.PutAmt(f, tk::Amt, l.amt);
    w.PutAmt(f, tk::Qty, l.qty);
    w.PutAmt(f, tk::SecQty, l.secQty);
    w.PutInt(f, tk::SecUnit, l.secUnit);
    w.PutAmt(f, tk::Rate, l.rate);
    w.PutAcc(f, tk::Acc, l.acc);
    w.PutInt(f, tk::BatchId, l.batchId);
    w.PutInt(f, tk::Vnum, l.basedOnVou);
    w.PutInt(f, tk::SplitId, l.basedOnSplit);
    if (!v.itemDescr[size_t(i)].empty()) w.PutStr(f, tk::Remark, v.itemDescr[size_t(i)]);
    if (!v.itemCusData[size_t(i)].empty()) w.PutStr(f, tk::CusData, v.itemCusData[size_t(i)]);
    w.PutEnd(f, tk::ItemSplEnd);
  }
  if (!v.cusData.empty()) w.PutStr(f, tk::CusData, v.cusData);
  if (!v.addInfo.empty()) w.PutStr(f, tk::PartyInfo, v.addInfo);
  w.PutEnd(f, tk::VouEnd);
}

void ExportDelVouTxt(CTxtCmd& w, FILE* f) {
  w.PutBeg(f, tk::DelVouBeg);
  w.PutEnd(f, tk::DelVouEnd);
}

int ExportAllTxt(CTxtCmd& w, FILE* f) {
  CVouList& list = VouList();
  list.RefreshCounts();
  CVoucher v(0);
  model::VouLeaving leaving;
  const int32_t count = list.VouCount();
  for (int32_t id = 0; id < count; ++id) {
    if (id % 1000 == 0) core::GetHost().ProgressStep(id, count);
    if (const auto out = leaving.Read(id, v, model::kVpAll)) ExportVouTxt(w, f, *out);
    else ExportDelVouTxt(w, f);
  }
  return leaving.LeftOut();
}

}  // namespace exchange
