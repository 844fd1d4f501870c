// CVouSP: set-up, the two lists with their totals and the title, the party,
// the enabling rules, the building of the account lines, OK and Cancel.
// The line commands are in vousp_lines.cpp.
#include "vouentry/sales/vousp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/cook.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/enternew.h"
#include "vouentry/items/linefollow.h"

namespace vouentry {

namespace vou_sp = dlgid::vou_sp;
namespace vou = dlgid::vou;

namespace {

int Dec() { return core::Company().hdr.digits; }
std::string Amt(double x) { return core::Trim(std::string(core::AmtText(x, Dec()))); }
// A voucher based on one of these four types does not move stock itself; SettleFromLines clears
// kVfPostItems for it.
bool IsChallan(int type) {
  return type == model::kVtChallanIn || type == model::kVtChallanOut || type == model::kVtJobberProd ||
         type == model::kVtPrincipalProd;
}

}  // namespace

void InstallSalesPurchase(core::Joins& joins) {
  JoinEntryDialog(model::kUiSalesPurc, [](const EntryArgs& a) { return std::make_unique<CVouSP>(a); }, joins);
}

CVouSP::CVouSP(const EntryArgs& args) : CVouDlg(vou_sp::kDialog, "DLG_VOUSP.HTM", args) {}

// An accGroup of -1 marks a type without an item account; OnOK then leaves the company's
// remembered account alone.
bool CVouSP::UsesItemAccount() const { return model::kVouType[vouBuf->hdr.type].accGroup != -1; }

// The order matters: the stored lines settle the Post Items flag before InitTypeControls shows it,
// and the generated run is found before the sundry rows, which are counted from its end.
bool CVouSP::OnInitDialog() {
  CVouDlg::OnInitDialog();
  sundriesChanged_ = 0;
  // A custom voucher's sundries can be modified here but not added or deleted.
  if (cusVou) {
    Show(vou_sp::SundAdd, false);
    Show(vou_sp::SundDel, false);
  }
  if (!isNew) SettleFromLines();
  FindFormulaItemFields();
  InitTypeControls();
  FindGeneratedLines();
  InitLists();
  InitParty();
  if (!model::kVouType[vouBuf->hdr.type].hasSundry)
    for (int id : {vou_sp::SundLbl, vou_sp::Sundries, vou_sp::SundAdd, vou_sp::SundDel, vou_sp::SundMod, vou_sp::GrandTotal})
      Show(id, false);
  SetCheck(vou_sp::Closed, (vouBuf->hdr.flags & model::kVfNeverPending) ? 1 : 0);
  WireControls();
  // Both calls write the grand total; by the second one both sums are known.
  RefreshSundries();
  RefreshItems();
  return false;
}

// A stored voucher's lines settle the Post Items choice and the challan base.
void CVouSP::SettleFromLines() {
  model::CVoucher& v = *vouBuf;
  invModeFixed_ = v.hdr.cISplit > 0 ? 1 : 0;
  basedOnChallan_ = 0;
  // The first item line alone decides for the whole voucher; the bases of later lines are not
  // looked at.
  const model::ISplit& first = v.items[0];
  if (v.hdr.cISplit <= 0 || first.item < 0 || first.basedOnVou < 0) return;
  model::VouHdr bh;
  if (model::VouList().GetHdr(first.basedOnVou, bh)) {
    basedOnChallan_ = IsChallan(bh.type) ? 1 : 0;
    if (basedOnChallan_) v.hdr.flags &= ~uint32_t(model::kVfPostItems);
    else v.hdr.flags |= model::kVfPostItems;
  } else {
    // The base voucher can no longer be read, so the link is dropped and the items count as
    // posting to inventory themselves.
    v.items[0].basedOnVou = -1;
    v.hdr.flags |= model::kVfPostItems;
  }
}

// The item custom fields ("icusN") the custom type's formula sundries read.
void CVouSP::FindFormulaItemFields() {
  icusUsed_.fill(0);
  if (!cusVou) return;
  for (int i = 0; i < cusVou->EntryCount(); ++i) {
    const model::CusVouEntry& e = cusVou->Entry(i);
    if (e.amtType != 2 || e.amtBasedOn != 22) continue;
    std::string f = e.formula;
    // The search ignores case and steps past each match. In "icus12*2" the number read is 12,
    // which marks slot 11.
    for (size_t at = 0; (at = core::FoldCase(f).find("icus", at)) != std::string::npos; at += 4) {
      int n = std::atoi(f.c_str() + at + 4);
      // Numbers outside 1 to 50 are skipped, including the 0 that atoi gives when no digits
      // follow.
      if (n >= 1 && n <= 50) icusUsed_[size_t(n - 1)] = 1;
    }
  }
}

// The inventory boxes, the side, the item account, Return and the bill box by type.
void CVouSP::InitTypeControls() {
  const model::CVoucher& v = *vouBuf;
  const model::VouType& vt = model::kVouType[v.hdr.type];
  const core::CompHdr& h = core::Company().hdr;
  if (!h.isInv) {
    Show(vou_sp::CumChallan, false);
    Show(vou_sp::NoInventory, false);
  }
  // Types with the stock class bit post items whatever the flag says. The check box only displays
  // the outcome and is therefore disabled.
  const bool always = (vt.classBits & model::kVcStock) != 0;
  const bool post = always || (v.hdr.flags & model::kVfPostItems);
  SetCheck(vou_sp::PostItems, post ? 1 : 0);
  Enable(vou_sp::PostItems, false);
  SetCheck(post ? vou_sp::CumChallan : vou_sp::NoInventory, 1);
  side_[0] = vt.side;
  // The item account starts from the one remembered for this side; OnOK stores it again after an
  // accepted voucher.
  lineAcc_ = vt.side == 1 ? h.itemAccSide1 : h.itemAccSide0;
  const int type = v.hdr.type;
  const bool trade = type == model::kVtSales || type == model::kVtPurchase;
  Show(vou_sp::Return, trade && h.isInv);
  if (!(trade || type == model::kVtCreditExpense)) {
    Show(vou_sp::BillBox, false);
    SetCheck(vou_sp::BillBox, 0);
  } else {
    Show(vou_sp::BillBox, true);
  }
}

// The run of generated (cooked) account lines.
void CVouSP::FindGeneratedLines() {
  const model::CVoucher& v = *vouBuf;
  genFirst_ = 1;
  genCount_ = 0;
  for (int i = 0; i < v.hdr.cASplit; ++i)
    if (v.lines[size_t(i)].isCoocked) {
      genFirst_ = i;
      while (i < v.hdr.cASplit && v.lines[size_t(i)].isCoocked) ++genCount_, ++i;
      break;
    }
}

void CVouSP::InitLists() {
  const model::CVoucher& v = *vouBuf;
  sundryList_.Attach(*this, vou_sp::Sundries);
  sundryList_.Init(nullptr, -1, {{"", 10}, {"Account", 60}, {"Amount", 30, true}});
  sundryList_.SetCellText([this](int row, int, int col) { return SundryCell(row, col); });
  bool anyItem = false;
  for (int i = 0; i < v.hdr.cISplit; ++i) anyItem |= v.items[size_t(i)].item >= 0;
  // A voucher that already holds items keeps the full columns even when inventory is off. ItemCell
  // tests the same flag, because column 2 and those after it differ between the two layouts.
  shortColumns_ = !core::Company().hdr.isInv && !anyItem;
  itemList_.Attach(*this, vou_sp::Items);
  if (shortColumns_)
    itemList_.Init(nullptr, -1, {{"", 5}, {"SrNo", 8, true}, {"Account", 57}, {"Amount", 30, true}});
  else
    itemList_.Init(nullptr, -1,
                   {{"", 5}, {"SrNo", 8, true}, {"Details", 39}, {"Qty.", 15, true}, {"Rate", 15, true},
                    {"Amount", 18, true}});
  itemList_.SetCellText([this](int row, int, int col) { return ItemCell(row, col); });
}

// The party: a new voucher's proposed one, the party line, the combo.
void CVouSP::InitParty() {
  model::CVoucher& v = *vouBuf;
  const core::CompHdr& h = core::Company().hdr;
  const int type = v.hdr.type;
  // The account remembered for the type is proposed only when the new voucher has no party yet; a
  // custom type's own party then overrides either.
  if (isNew && v.hdr.party < 0) v.hdr.party = h.firstAccs[size_t(type)][0] >= 0 ? h.firstAccs[size_t(type)][0] : -1;
  if (isNew && cusVou && cusVou->party.acc >= 0) v.hdr.party = cusVou->party.acc;
  partyCombo_.Attach(*this, vou_sp::Party);
  // The party line has to exist before its account is set below.
  if (v.hdr.cASplit == 0) {
    model::CVouList::InitASplit(v.lines[0]);
    v.hdr.cASplit = 1;
  }
  if (v.lines[0].acc < 0) v.lines[0].acc = v.hdr.party;
  partyCombo_.Init(&model::AccList().NameIndex(), v.hdr.party, vou_sp::NewAcc, vou_sp::FindAcc, true,
                   [this] { FilterParties(); });
  FilterParties();
  partyCombo_.Fill();
  if (v.hdr.party < 0) SetCurSel(vou_sp::Party, -1);
  // Called directly because the selection handler is only attached later, in WireControls.
  OnPartyChange();
}

void CVouSP::WireControls() {
  On(vou_sp::Party, ui::kSelChange, [this] { OnPartyChange(); });
  On(vou_sp::Party, ui::kCbnSelEndOk, [this] { Chose(partyCombo_.TakenId()); });
  OnClick(vou_sp::ItemAdd, [this] { OnItemAdd(0); });
  OnClick(vou_sp::Return, [this] { OnItemAdd(1); });
  OnClick(vou_sp::ItemMod, [this] { OnItemModify(); });
  OnClick(vou_sp::ItemDel, [this] { OnItemDelete(); });
  On(vou_sp::Items, ui::kDblClick, [this] {
    if (vouBuf->hdr.cISplit == 0) OnItemAdd(0);
    else OnItemModify();
  });
  OnClick(vou_sp::SundAdd, [this] { OnSundryAdd(); });
  OnClick(vou_sp::SundMod, [this] { OnSundryModify(); });
  OnClick(vou_sp::SundDel, [this] { OnSundryDelete(); });
  On(vou_sp::Sundries, ui::kDblClick, [this] {
    // The difference is the number of sundry lines: 4 lines with genFirst_ 1 and genCount_ 2 leave
    // 1. With none, a double click adds instead of modifying.
    if (vouBuf->hdr.cASplit - genFirst_ - genCount_ <= 0) OnSundryAdd();
    else OnSundryModify();
  });
  OnClick(vou_sp::CostCenters, [this] { OnCostCenters(); });
  OnClick(vou_sp::BasedOn, [this] { OnBasedOn(); });
  OnClick(vou_sp::PartyInfo, [this] { OnPartyInfo(); });
  OnClick(vou_sp::NewAcc, [this] { OnNewAccount(); });
  OnClick(vou_sp::FindAcc, [this] { OnFindAccount(); });
  OnClick(dialogs::kNextFieldId, [this] { OnReturnKey(); });
}

void CVouSP::FilterParties() {
  model::CAccList& acc = model::AccList();
  const int type = vouBuf->hdr.type;
  // Parties are filtered for the side opposite to the items.
  acc.FilterByVouType(!side_[0] ? 1 : 0, type, 1);
  if (cusVou && (cusVou->party.flags & 2)) acc.FilterByGrpSet(cusVou->party.grpList.data());
  const int stored = origVou ? origVou->hdr.party : -1;
  // If the custom type's groups would hide the party of the stored voucher, the filter is run
  // again without them so that this party can still be chosen.
  if (stored >= 0 && !acc.NameIndex().IsVisible(stored)) acc.FilterByVouType(!side_[0] ? 1 : 0, type, 1);
}

// The filter is renewed before the fill, since the combo lists what the name index currently
// shows.
void CVouSP::RefillParties(int party) {
  FilterParties();
  partyCombo_.SetCurId(party);
  partyCombo_.Fill();
}

bool CVouSP::BillParty() const {
  const int p = partyCombo_.GetSelId();
  return p >= 0 &&
         (model::AccList().IsUnder(p, model::kGrpDebtors) || model::AccList().IsUnder(p, model::kGrpCreditors));
}

void CVouSP::OnPartyChange() {
  model::CVoucher& v = *vouBuf;
  const int party = partyCombo_.GetSelId();
  partyCombo_.SetCurId(party);
  const int type = v.hdr.type;
  const bool billType = type == model::kVtSales || type == model::kVtPurchase || type == model::kVtCreditExpense;
  int tick = 0;
  if (billType && BillParty()) {
    // A new voucher or a changed party takes the party's own bill-by-bill setting. Going back to
    // the stored party restores the choice saved with the voucher.
    if (isNew || !origVou || party != origVou->hdr.party) tick = model::AccList().IsBillByBill(party);
    else tick = (origVou->hdr.flags & model::kVfCreateOsb) ? 1 : 0;
  }
  SetCheck(vou_sp::BillBox, tick);
  // An empty selection leaves the previous party in the header; BuildAccountLines then refuses it
  // by testing the combo, not the header.
  if (party >= 0) v.hdr.party = party;
  UpdateAll();
  ShowPartyLine();
}

void CVouSP::ShowPartyLine() {
  const int party = partyCombo_.GetSelId();
  if (model::kVouType[vouBuf->hdr.type].classBits & model::kVcPostAcc)
    SetText(vou_sp::Closing, party >= 0 ? model::CVouList::PartyClosingText(party, *vouBuf, origVou) : "");
}

void CVouSP::OnDateChange() { ShowPartyLine(); }

// Item quantities on side 1 are normally negative, so there +2 is a return and -5 is not; on the
// other side it is the reverse. Zero is never a return.
bool CVouSP::IsReturnLine(int line) const {
  const double q = vouBuf->items[size_t(line)].qty;
  return side_[0] == 1 ? core::AmtGt(q, 0, 4) : core::AmtLt(q, 0, 4);
}

std::string CVouSP::ItemCell(int row, int col) const {
  const model::CVoucher& v = *vouBuf;
  if (row < 0 || row >= v.hdr.cISplit) return {};
  const model::ISplit& l = v.items[size_t(row)];
  model::CAccList& acc = model::AccList();
  // The return mark takes precedence, so a return that is also based on another voucher shows
  // "Return" and not "Adj".
  if (col == 0) return IsReturnLine(row) ? "Return" : l.basedOnVou >= 0 ? "Adj" : "";
  if (col == 1) return std::to_string(row + 1);
  if (shortColumns_) {
    if (col == 2) return l.acc >= 0 ? acc.GetAccName(l.acc) : std::string();
    return Amt(l.amt);
  }
  if (col == 2) {
    if (l.item < 0) return l.acc >= 0 ? acc.GetAccName(l.acc) : std::string();
    if (l.acc >= 0) return acc.GetAccName(l.item) + " (" + acc.GetAccName(l.acc) + ")";
    return acc.GetAccName(l.item);
  }
  if (col == 3) return l.item < 0 ? std::string() : model::ItemQtyText(l.secQty, l.item, l.secUnit);
  if (col == 4) return l.item < 0 ? std::string() : Amt(l.rate);
  return Amt(l.amt);
}

std::string CVouSP::SundryCell(int row, int col) const {
  const model::CVoucher& v = *vouBuf;
  // Sundry rows begin after the party and the generated lines, so the offset has to be taken
  // afresh after each change to genCount_.
  const int line = genFirst_ + genCount_ + row;
  if (row < 0 || line >= v.hdr.cASplit) return {};
  const model::ASplit& l = v.lines[size_t(line)];
  if (col == 0) {
    // An amount with the sign of the items adds to the total. On side 1, -50 reads "Add" and +50
    // reads "Less".
    const bool add = side_[0] == 1 ? core::AmtLt(l.amt, 0, Dec()) : !core::AmtLt(l.amt, 0, Dec());
    return add ? "Add" : "Less";
  }
  if (col == 1) return l.acc >= 0 ? model::AccList().GetAccName(l.acc) : std::string();
  return Amt(l.amt);
}

// Refilled lines keep a row under the cursor (the first when none was):
// Enter and Modify edit the line the person sees marked, in a stored
// voucher as in a new one.
void CVouSP::KeepCursorRow(dialogs::CSearchView& list, int rows) {
  // The row is read before the count changes. With the last of three rows deleted, row 2 becomes
  // row 1; no selection (-1) becomes row 0.
  const int at = list.GetSelRow();
  list.SetRowCount(rows);
  if (rows > 0) list.SelectRow(std::clamp(at, 0, rows - 1));
}

void CVouSP::RefreshItems() {
  model::CVoucher& v = *vouBuf;
  const core::CompHdr& h = core::Company().hdr;
  const int type = v.hdr.type;
  // Totals counted in whole units of the last decimal: the lines as shown
  // added up, which the sundries and the party's amount work from.
  int64_t units = 0;
  // With two decimals, two lines of 1.004 count 100 units each and total 2.00, where the plain sum
  // 2.008 would show as 2.01.
  for (int i = 0; i < v.hdr.cISplit; ++i) units += core::AmtUnits(v.items[size_t(i)].amt, Dec());
  itemTotal_ = core::UnitsAmt(units, Dec());
  KeepCursorRow(itemList_, v.hdr.cISplit);
  SetText(vou_sp::ItemTotal, Amt(itemTotal_));
  SetText(vou_sp::GrandTotal, Amt(itemTotal_ + sundryTotal_));
  std::string name = model::kVouType[type].name, mode;
  // Purchases always settle their inventory mode here, sales only with inventory on; other types
  // keep the flag they have and count as fixed.
  if (type == model::kVtPurchase || (type == model::kVtSales && h.isInv)) {
    if (v.hdr.cISplit > 0) {
      const bool sale = type == model::kVtSales;
      // Items taken from a challan must not move stock a second time, so the posting flag is
      // cleared; otherwise it is set. With no item lines left the mode is open again.
      if (v.items[0].basedOnVou >= 0 && basedOnChallan_) {
        v.hdr.flags &= ~uint32_t(model::kVfPostItems);
        name = sale ? "Sales Invoice" : "Purchase Voucher";
        mode = "Items Do Not Affect Inventory";
      } else {
        v.hdr.flags |= model::kVfPostItems;
        name = sale ? "Invoice cum Challan" : "Purchase Voucher";
        mode = "Items Affect Inventory";
      }
      invModeFixed_ = 1;
    } else {
      invModeFixed_ = 0;
    }
  } else {
    invModeFixed_ = 1;
  }
  std::string title;
  if (!mode.empty())
    title = cusVou ? cusVou->name + " (" + name + " - " + mode + ")" : name + " - " + mode;
  else
    title = cusVou ? cusVou->name + " (" + name + ")" : name;
  SetWindowText(title);
  const int cls = model::kVouType[type].classBits;
  // The second side is 0 only when the mode is fixed, the flag is clear and the type has no stock
  // class bit.
  side_[1] = (invModeFixed_ && !(v.hdr.flags & model::kVfPostItems)) ? ((cls & model::kVcStock) ? 1 : 0) : 1;
  const bool post = (cls & model::kVcStock) || (v.hdr.flags & model::kVfPostItems);
  SetCheck(vou_sp::PostItems, post ? 1 : 0);
  UpdateAll();
}

void CVouSP::RefreshSundries() {
  const model::CVoucher& v = *vouBuf;
  const int first = genFirst_ + genCount_;
  int64_t units = 0;
  for (int i = first; i < v.hdr.cASplit; ++i) units += core::AmtUnits(v.lines[size_t(i)].amt, Dec());
  sundryTotal_ = core::UnitsAmt(units, Dec());
  // A buffer without account lines would give -1 here, hence the lower bound of 0.
  KeepCursorRow(sundryList_, std::max(0, v.hdr.cASplit - first));
  SetText(vou_sp::GrandTotal, Amt(itemTotal_ + sundryTotal_));
}

void CVouSP::EnableControls() {
  const model::CVoucher& v = *vouBuf;
  const bool frozen = Frozen();
  const bool free = core::AmtEq(v.hdr.osbAmt, 0, Dec()) != 0;
  const bool adjusted = model::VouChecks::HasAdjustedItems(v) != 0;
  bool based = false;
  // One item line based on another voucher is enough to lock the party, which that link depends
  // on.
  for (int i = 0; i < v.hdr.cISplit; ++i) based |= v.items[size_t(i)].basedOnVou >= 0;
  const bool bill = BillParty();
  Enable(vou_sp::Closed, !frozen && free);
  Enable(vou::Posted, !frozen && free && !adjusted);
  Enable(vou::Canceled, !frozen && free && !adjusted);
  for (int id : {vou_sp::ItemAdd, vou_sp::Return, vou_sp::SundAdd, vou_sp::SundDel, vou_sp::BasedOn}) Enable(id, !frozen);
  bool party = !frozen && free && !adjusted && !based;
  // A custom type can fix its party: without bit 1 in its flags the party controls stay disabled.
  if (cusVou && !(cusVou->party.flags & 1)) party = false;
  for (int id : {vou_sp::PartyLbl, vou_sp::Party, vou_sp::FindAcc, vou_sp::NewAcc}) Enable(id, party);
  Enable(vou_sp::BillBox, !frozen && free && bill);
  Enable(vou_sp::PartyInfo, !frozen && !bill && core::Company().CurUser().askPartyInfo);
  Enable(vou_sp::ItemDel, !frozen && !adjusted);
  const bool modeBit = (model::kVouType[v.hdr.type].classBits & model::kVcStockIfFlag) != 0;
  Enable(vou_sp::CumChallan, !frozen && modeBit);
  Enable(vou_sp::NoInventory, !frozen && modeBit);
}

// Quiet mode leaves out the warnings and the check of the date's allowed range, but an unreadable
// date or a refused blank number still returns 0 and moves the focus.
int CVouSP::ReadHeader(bool quiet) {
  model::CVoucher& v = *vouBuf;
  GetHeaderFields();
  // Parsing works on a copy, so failed input does not overwrite the date in the header.
  core::PackedDate d = v.hdr.date;
  if (!core::ParseDate(GetText(vou::Date).substr(0, 29).c_str(), d, quiet ? 0 : 1)) {
    SetFocus(vou::Date);
    return 0;
  }
  v.hdr.date = d;
  if (!quiet && !core::CheckVouDate(v.hdr.date, DateAction())) {
    SetFocus(vou::Date);
    return 0;
  }
  if (core::Trim(v.hdr.vNum).empty() && !model::VNum().AllowBlank(v)) {
    if (!quiet) core::MsgBoxIdWarn(1263);
    SetFocus(vou::Num);
    return 0;
  }
  uint32_t& f = v.hdr.flags;
  f = GetCheck(vou_sp::Closed) ? (f | model::kVfNeverPending) : (f & ~uint32_t(model::kVfNeverPending));
  ReadStatusBoxes();
  return 1;
}

int CVouSP::BuildAccountLines(bool quiet) {
  model::CVoucher& v = *vouBuf;
  if (!ReadHeader(quiet)) return 0;
  const int party = partyCombo_.GetSelId();
  if (party < 0) {
    if (!quiet) core::MsgBoxIdWarn(57728);
    SetFocus(vou_sp::Party);
    return 0;
  }
  v.hdr.party = party;
  // Brings sundryTotal_ up to date, as the party's amount is computed from it next. The item total
  // is the one left by the last RefreshItems.
  RefreshSundries();
  // The party takes the negated sum of items and sundries so that the voucher balances: items of
  // -1000 and a sundry of -50 give 1050. Adding whole units avoids a stray fraction.
  const double amtParty = core::UnitsAmt(-(core::AmtUnits(itemTotal_, Dec()) + core::AmtUnits(sundryTotal_, Dec())), Dec());
  v.lines[0].acc = party;
  v.lines[0].amt = amtParty;
  v.hdr.amtParty = amtParty;
  const int type = v.hdr.type;
  const bool billType = type == model::kVtSales || type == model::kVtPurchase || type == model::kVtCreditExpense;
  uint32_t& f = v.hdr.flags;
  f = (billType && GetCheck(vou_sp::BillBox)) ? (f | model::kVfCreateOsb) : (f & ~uint32_t(model::kVfCreateOsb));
  return UpdateGenerated(quiet);
}

// In quiet mode this only compares: the first difference returns 0 and the lines stay as they are.
// Otherwise it removes, updates and inserts lines until there is one per item account.
int CVouSP::UpdateGenerated(bool quiet) {
  model::CVoucher& v = *vouBuf;
  // (account, amount) of the item lines, in order of first appearance.
  std::vector<std::pair<int, double>> table;
  for (int i = 0; i < v.hdr.cISplit; ++i) {
    const model::ISplit& l = v.items[size_t(i)];
    if (l.acc < 0) continue;
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == l.acc; });
    if (it == table.end()) table.emplace_back(l.acc, l.amt);
    else it->second += l.amt;
  }
  std::vector<bool> used(table.size(), false);
  const bool posts = (model::kVouType[v.hdr.type].classBits & model::kVcPostAcc) != 0;
  // The index advances only past a line that is kept, because a removal brings the next line to
  // the same place.
  for (int n = 0; n < genCount_;) {
    const int line = genFirst_ + n;
    model::ASplit& l = v.lines[size_t(line)];
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == l.acc; });
    if (it == table.end()) {
      if (quiet) return 0;
      model::CVouList::RemoveASplit(v, line);
      --genCount_;
      continue;
    }
    used[size_t(it - table.begin())] = true;
    // With item sums of -600 for one account and -400 for another, a generated line of -500 on the
    // first is set to -600 here, and the second gets a new line below.
    if (!core::AmtEq(l.amt, it->second, Dec())) {
      if (quiet) return 0;
      l.amt = it->second;
      if (posts) RunCostSplit(v, line, 0, Frozen(), Handle());
    }
    ++n;
  }
  for (size_t k = 0; k < table.size(); ++k) {
    if (used[k]) continue;
    if (quiet) return 0;
    // New lines go to the end of the generated run, ahead of the sundries, so the run stays
    // unbroken for FindGeneratedLines.
    const int at = genFirst_ + genCount_;
    // When no line can be inserted the build fails, though changes made to earlier lines remain in
    // the buffer.
    if (!model::InsertAccLine(v, at)) {
      core::MsgBoxIdWarn(57687);
      return 0;
    }
    v.lines[size_t(at)].acc = table[k].first;
    v.lines[size_t(at)].amt = table[k].second;
    v.lines[size_t(at)].isCoocked = 1;
    ++genCount_;
    if (posts) RunCostSplit(v, at, 1, Frozen(), Handle());
  }
  return 1;
}

void CVouSP::OnOK() {
  if (!StartOk()) return;
  model::CVoucher& v = *vouBuf;
  // If the sundries of a custom voucher were changed, a Yes recalculates them and returns to the
  // dialog; the voucher is saved only by another OK.
  if (cusVou && cusVou->sundCount > 0 && sundriesChanged_ && model::kVouType[v.hdr.type].hasSundry &&
      core::MsgBoxIdYesNo(57750)) {
    RunFormulaSundries();
    return;
  }
  if (v.hdr.cISplit == 0) {
    core::MsgBoxIdWarn(57699);
    return;
  }
  // A sundry line without an account would only be refused by the store.
  for (int i = genFirst_ + genCount_; i < v.hdr.cASplit; ++i)
    if (v.lines[size_t(i)].acc < 0) {
      core::MsgBoxIdWarn(1395, i + 1);
      return;
    }
  if (!BuildAccountLines(false)) {
    // A failed build may already have removed or added generated lines, which shifts the sundry
    // rows, so they are shown again.
    RefreshSundries();
    return;
  }
  RefreshSundries();
  if (!CheckCanAccept() || !CheckAdjustedBill(vou_sp::Items, vou_sp::Party)) return;
  // The item account is remembered for its side only after the voucher was accepted, so a refused
  // one leaves the next proposal unchanged.
  if (AcceptOk() && UsesItemAccount() && lineAcc_ >= 0) {
    core::CompHdr& h = core::Company().hdr;
    (side_[0] == 1 ? h.itemAccSide1 : h.itemAccSide0) = lineAcc_;
  }
}

void CVouSP::OnCancel() {
  // Takes over the header fields and party amount as typed before cancelling. The result is
  // ignored, since leaving does not require a valid voucher.
  BuildAccountLines(true);
  CancelVoucher();
}

}  // namespace vouentry
