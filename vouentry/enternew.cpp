// EnterNewVou and the entry-dialog registry: new vouchers by the type's
// entry mode (with the packaging and production pick loops), and the
// store's edit seam.
#include "vouentry/enternew.h"

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/listbox.h"
#include "core/store/sync.h"
#include "core/host/msgbox.h"
#include "dialogs/pickdlg.h"
#include "model/custom/cusvou.h"
#include "model/custom/cusvou_rules.h"
#include "model/stock/pack.h"
#include "model/stock/prod.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"

namespace vouentry {

namespace {
constexpr int kMsgTypeOutsideRules = 61706;  // the type's name, what breaks its rules

const model::CusVouRec* CustomTypeOf(const model::CVoucher& v) {
  return (v.hdr.flags & model::kVfCusVou) ? model::CusVou().GetDef(v.hdr.cusVouId) : nullptr;
}

// A custom type whose entries break their rules (a company of older data,
// a backup restored all the same) computes amounts its definer did not
// mean: told, and no voucher is entered through it. Its series is no such
// fault: one that is not the type's own numbers as the type's standard
// series (SeriesNumbering), as older imports without a series need.
bool TypeTakesVouchers(const model::CusVouRec& cus) {
  const std::string faults = model::CusVouFaultText(cus);
  if (faults.empty()) return true;
  core::MsgBoxIdWarn(kMsgTypeOutsideRules, cus.name, faults);
  return false;
}

// Runs the dialog over `v` until the store takes the voucher or the user
// cancels: a refused voucher reopens as it was typed (after a refused
// write its number is previewed again). 1 when stored.
int RunUntilStored(int uiMode, model::CVoucher& v, const model::CusVouRec* cus) {
  EntryArgs args;
  args.vou = &v;
  args.cusVou = cus;
  // The masters are kept as picked, from the dialog to the store: a section
  // that takes up another computer's changes (custom data, a new account)
  // records first what the voucher names.
  model::PickWatch watch([&v] { model::VouChecks::NotePicks(v); });
  for (;;) {
    std::unique_ptr<CVouDlg> dlg = MakeEntryDialog(uiMode, args);
    if (!dlg) return 0;
    if (dlg->DoModal() != ui::kIdOk) return 0;
    if (model::VouList().Add(v)) return 1;
    model::VNum().PreviewNumber(v);
  }
}

// A fresh buffer of `type` carrying `date`, its custom type and Post Items
// flag set as EnterNewVou's steps 5.2-6 do.
void InitNew(model::CVoucher& v, int type, int32_t date, int postItems, const model::CusVouRec* cus, int cusId) {
  model::InitVoucher(v, date > 0 ? date : core::CompanyCtx().curDate);
  if (cus) {
    v.hdr.flags |= model::kVfCusVou;
    v.hdr.cusVouId = cusId;
  }
  v.hdr.type = type;
  if (type == model::kVtPurchase || type == model::kVtSales || type == model::kVtSalesReturn ||
      type == model::kVtPurchaseReturn) {
    if (postItems) v.hdr.flags |= model::kVfPostItems;
    else v.hdr.flags &= ~uint32_t(model::kVfPostItems);
  }
  model::VNum().PreviewNumber(v);
}

// The pick loop of packaging (mode 2) and production (mode 4): each voucher
// starts from a fresh buffer; only the date carries over.
int PickLoop(int uiMode, model::CVoucher& v, int postItems, const model::CusVouRec* cus, int cusId) {
  const bool pack = uiMode == model::kUiPackage;
  std::unique_ptr<core::ListboxServer> list = pack ? model::Pack().FillList() : model::Prod().FillList();
  if (!list || list->Count() == 0) return 0;
  const int type = v.hdr.type;
  int32_t last = list->IdAt(0);
  int stored = 0;
  for (;;) {
    dialogs::CLstDlg pick(list.get(), pack ? "Select Packaging Group" : "Select Production Procedure",
                          {.curId = last, .mustChoose = true});
    if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) break;
    last = pick.ResultId();
    InitNew(v, type, v.hdr.date, postItems, cus, cusId);
    if (pack) {
      const model::PkgDef* def = model::Pack().GetPkgGrp(last);
      if (!def) continue;
      v.items[0].item = def->looseItem;
      v.hdr.cISplit = 1;
    } else {
      model::ProdDef def;
      model::CProd::InitDef(def);
      if (!model::Prod().Get(last, def)) continue;
      const int n = std::min<int>(int(def.items.size()), model::kMaxISplit);
      v.hdr.cISplit = n;
      for (int i = 0; i < n; ++i) {
        v.items[size_t(i)].item = def.items[size_t(i)].item;
        v.items[size_t(i)].qty = def.items[size_t(i)].qty;
        v.items[size_t(i)].secQty = def.items[size_t(i)].qty;
      }
    }
    stored |= RunUntilStored(uiMode, v, cus);
  }
  return stored;
}
}  // namespace

core::Seam<EntryDialogSeams::Make>* EntryDialogSeams::Of(int uiMode) {
  switch (uiMode) {
    case model::kUiJournal: return &journal;
    case model::kUiSalesPurc: return &salesPurchase;
    case model::kUiPackage: return &packaging;
    case model::kUiProduction: return &production;
    case model::kUiService: return &service;
    case model::kUiJobWork: return &jobWork;
    case kUiPartyEdit: return &partyVoucher;
    default: return nullptr;
  }
}

EntryDialogSeams& EntryDialogs() {
  static EntryDialogSeams seams;
  return seams;
}

void JoinEntryDialog(int uiMode, EntryFactory make, core::Joins& joins) {
  if (core::Seam<EntryDialogSeams::Make>* seam = EntryDialogs().Of(uiMode)) joins.Fill(*seam, std::move(make));
}

void RegisterEntryDialog(int uiMode, EntryFactory make) {
  if (core::Seam<EntryDialogSeams::Make>* seam = EntryDialogs().Of(uiMode)) *seam = std::move(make);
}

std::unique_ptr<CVouDlg> MakeEntryDialog(int uiMode, const EntryArgs& args) {
  core::Seam<EntryDialogSeams::Make>* seam = EntryDialogs().Of(uiMode);
  return seam && *seam ? (*seam)(args) : nullptr;
}

int EnterNewVou(int type, const NewVouAsk& ask) {
  model::CVoucher* prefilled = ask.prefilled;
  const int postItems = ask.postItems, customId = ask.customId;
  model::CVoucher own;
  model::CVoucher& v = prefilled ? *prefilled : own;
  if (core::StartRead()) core::EndRead();  // brings the account list up to date
  const int t = prefilled ? prefilled->hdr.type : type;
  if (!model::IsVouType(t)) return 0;
  if (!core::Company().CanAddVou(t, -1, 1)) return 0;
  const model::CusVouRec* cus = nullptr;
  int cusId = -1;
  if (prefilled) {
    cus = CustomTypeOf(v);
  } else {
    if (ask.askCustom) {
      model::CusVouRec* chosen = nullptr;
      if (!model::CusVou().SelectForType(type, chosen, cusId)) return 0;
      cus = chosen;
    } else if (customId != -1) {
      cus = model::CusVou().GetDef(customId);
      cusId = cus ? customId : -1;
    }
  }
  if (cus && !TypeTakesVouchers(*cus)) return 0;
  if (prefilled) model::VNum().PreviewNumber(v);
  else InitNew(v, type, v.hdr.date, postItems, cus, cusId);
  const int uiMode = model::kVouType[t].uiMode;
  int stored = 0;
  if (uiMode == model::kUiPackage || uiMode == model::kUiProduction) stored = PickLoop(uiMode, v, postItems, cus, cusId);
  else stored = RunUntilStored(uiMode, v, cus);
  if (!prefilled) model::CVouList::FreeParts(v);
  return stored;
}

int RunEntryDialog(model::VouEntryCall& call) {
  EntryArgs args;
  args.vou = call.work;
  args.orig = call.stored;
  args.id = call.id;
  args.cusVou = CustomTypeOf(*call.work);
  args.isNew = 0;
  args.nextOk = call.hasNext;
  args.prevOk = call.hasPrev;
  args.scriptLocked = call.readOnly;
  std::unique_ptr<CVouDlg> dlg = MakeEntryDialog(call.uiMode, args);
  if (!dlg) return 0;
  const int ok = dlg->DoModal() == ui::kIdOk ? 1 : 0;
  call.changed = ok ? dlg->changed : 0;
  call.more = dlg->exitCode;
  return ok;
}

}  // namespace vouentry
