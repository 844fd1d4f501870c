// Printing vouchers with the formats that apply to them: after saving (the
// formats marked to print on save, asking where they say so) and on demand
// (the formats the user picks), each copy under its own name, dispatched to
// the output of its format's kind.
#include <cstdio>

#include "core/company/company.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "vouprint/deoprn.h"
#include "vouprint/htmlout.h"
#include "vouprint/layout.h"
#include "vouprint/vouout.h"

namespace vouprint {

int CVouPrn::Applies(int slot, int32_t type, uint32_t flags, int32_t customId) const {
  const VPrnFmt& f = slots_[size_t(slot)];
  if (!f.inUse) return 0;
  switch (f.appliesType) {
    case 0: return f.applId == type && !(flags & (model::kVfCusVou | model::kVfCcVou));
    case 1: return (flags & model::kVfCusVou) && customId == f.applId;
    case 2: return (flags & model::kVfCcVou) && customId == f.applId;
  }
  return 0;
}

void CVouPrn::PrintCopy(const model::CVoucher& v, int slot, const std::string& copyName) {
  // A bounded copy: however the format reached the slot, its layout
  // arithmetic stays in range and its output ends.
  VPrnFmt f = slots_[size_t(slot)];
  f.Bound();
  printing::PrnCtx ctx;
  printing::ClearPrnCtx(ctx);
  ctx.voucher = &v;
  std::snprintf(ctx.copyTitle, sizeof ctx.copyTitle, "%s", copyName.c_str());
  switch (f.format) {
    case kFmtHtml: {
      const std::string path = PrintHtml(f, ctx);
      if (path.empty()) return;
      pages_->Keep(path);
      if (out_->showHtml)
        out_->showHtml(path);
      else
        core::GetHost().OpenExternal("file://" + path);
      return;
    }
    case kFmtDeo:
      DeoPrn().PrintBill(v, f, *out_);
      return;
    case kFmtGraphic: {
      if (!out_->pagePrinter) {  // no page printing in this program
        core::MsgBoxIdWarn(kMsgNoPrinter, f.printer.c_str());
        return;
      }
      std::unique_ptr<VouDevice> dev = out_->pagePrinter(f);  // null: reported by the maker
      if (!dev) return;
      VouLayout(f, ctx, *dev).PrintCopy();
      return;
    }
    default: {
      std::unique_ptr<VouDevice> dev = MakeTextDevice(*out_);
      VouLayout(f, ctx, *dev).PrintCopy();
      return;
    }
  }
}

void CVouPrn::PrintVou(const model::LeavingVou& leaving, int afterSave) {
  const model::CVoucher& v = *leaving;
  for (int s = 0; s < kSlots; ++s) {
    if (!Applies(s, v.hdr.type, v.hdr.flags, v.hdr.cusVouId)) continue;
    VPrnFmt& f = slots_[size_t(s)];
    if (afterSave ? !f.isJit : !marks_[size_t(s)]) continue;
    if (afterSave && f.isAsk) {
      char question[128];
      if (f.prompt.empty())
        std::snprintf(question, sizeof question, "Do you wish to print '%s'", f.name.c_str());
      else
        std::snprintf(question, sizeof question, "%s", f.prompt.c_str());
      if (!core::MsgBoxIdYesNo(kMsgAskPrint, question)) continue;
    }
    if (f.nCopies < 1 || f.nCopies > VPrnFmt::kMaxCopies) {
      f.nCopies = 1;
      f.copyName[0] = "Original";
    }
    for (int i = 0; i < f.nCopies; ++i) PrintCopy(v, s, f.copyName[size_t(i)]);
  }
}

void CVouPrn::ResetPrnMarks() {
  marks_.fill(0);
  asked_.reset();
  CheckLinks();
}

void CVouPrn::MarkFormats(int32_t type, uint32_t flags, int32_t customId) {
  if (!asked_) asked_ = AskedKind{type, flags, customId};
  for (int s = 0; s < kSlots; ++s)
    if (Applies(s, type, flags, customId)) marks_[size_t(s)] = 1;
}

int CVouPrn::SelectFormats() {
  core::ListboxServer list;
  list.Alloc(kSlots);
  for (int s = 0; s < kSlots; ++s)
    if (marks_[size_t(s)]) list.Add(slots_[size_t(s)].name, s);
  if (list.Count() == 0) {
    // Named by the kind of voucher and the kind of format that prints it:
    // a Sales format does not print a cash counter's sales.
    const AskedKind k = asked_.value_or(AskedKind{});
    if (k.flags & model::kVfCcVou) {
      const std::string name = links.ccName ? links.ccName(k.customId) : std::string();
      core::MsgBoxIdWarn(kMsgNoCounterFormat, name, name);
    } else if (k.flags & model::kVfCusVou) {
      const std::string name = links.cusVouName ? links.cusVouName(k.customId) : std::string();
      core::MsgBoxIdWarn(kMsgNoCustomFormat, name, name);
    } else if (const model::VouType* t = model::GetVouType(k.type)) {
      core::MsgBoxIdWarn(kMsgNoFormats, t->name);
    } else {
      core::MsgBoxIdWarn(kMsgNoFormats, "any voucher");
    }
    return 0;
  }
  marks_.fill(0);
  list.Sort();
  core::PickRequest req;
  req.caption = "Select Voucher Formats to Print";
  req.multiple = true;
  for (int i = 0; i < list.Count(); ++i) {
    req.rows.emplace_back(list.EntryName(i), list.IdOfEntry(i));
    req.chosen.push_back(list.IdOfEntry(i));
  }
  if (!core::GetHost().PickFromList(req)) return 0;
  for (int32_t id : req.chosen)
    if (id >= 0 && id < kSlots) marks_[size_t(id)] = 1;
  return 1;
}

int PrintById(int32_t id, model::VouLeaving& leaving) {
  model::CVoucher v;
  const auto out = leaving.Read(id, v, model::kVpAll);
  if (!out) return 0;
  VouPrn().PrintVou(*out, 0);
  return 1;
}

void JoinVouPrint(core::Joins& joins) {
  core::Company().Join(core::CCompany::kVouPrint, {
      [] { return VouPrn().Create(); },
      [] {
        VouPrn().Load();
        return 1;  // the company opens without formats when "vprn" is unreadable
      },
      [] { VouPrn().FreeAll(); },
      nullptr}, joins);
  // A raw table: no counter, but a rewrite the open would settle all the same.
  core::Company().NameRecordFiles(core::CCompany::kVouPrint, {{"vprn", 0}});
  joins.Listen(model::VouList().hooks.printOnSave, [](model::CVoucher& v, int32_t) {
    VouPrn().PrintVou(model::VouLeaving::JustSaved(v), 1);
  });
  joins.Fill(VouPrn().links.cusVouExists, [](int32_t id) { return model::CusVou().GetDef(id) != nullptr; });
  joins.Fill(VouPrn().links.cusVouName, [](int32_t id) { return model::CusVou().GetName(id); });
}

}  // namespace vouprint
