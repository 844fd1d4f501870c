// The format list's operations on the store. The dialogs work on copies; the
// change is applied to "vprn" as read again inside a change section, after
// checking that the format edited is still there under its name.
#include "vouprint/design/fmtmaint.h"

#include <algorithm>

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "platform/print/printer.h"
#include "platform/sys/text.h"
#include "dialogs/pickdlg.h"
#include "model/custom/cusvou.h"
#include "vouprint/design/edvfmt.h"
#include "vouprint/design/lstvoufmt.h"
#include "vouprint/design/newvfmt.h"
#include "vouprint/design/vfhtml.h"

namespace vouprint {
namespace {

constexpr int32_t kSalesType = 5;

// The format of `slot` is still the one the user worked on.
int StillThere(const CVouPrn& store, int slot, const std::string& name) {
  if (slot >= 0 && slot < CVouPrn::kSlots && store.Slot(slot).inUse && core::EqualNoCase(store.Slot(slot).name, name))
    return 1;
  core::MsgBoxIdWarn(kMsgFormatGone, name.c_str());
  return 0;
}

// Replaces the format of `slot` (still named `name`) with `edited`.
int CommitFormat(CVouPrn& store, int slot, const std::string& name, const VPrnFmt& edited) {
  return CommitChange(store, [&](CVouPrn& s) {
    if (!StillThere(s, slot, name)) return 0;
    CVouPrn::CopyFormat(s.Slot(slot), edited, 0);
    s.Slot(slot).inUse = 1;
    s.Slot(slot).Bound();
    return 1;
  });
}

// Another computer may have taken the name the dialog accepted meanwhile:
// only then is it numbered (and cut to make room for the number).
void KeepNameUnique(CVouPrn& store, int slot) {
  if (!store.IsNameFree(slot, store.Slot(slot).name)) store.MakeUniqueName(slot);
}

bool ValidSlot(const CVouPrn& store, int slot) {
  return slot >= 0 && slot < CVouPrn::kSlots && store.Slot(slot).inUse;
}

}  // namespace

void EditFormats(CVouPrn& store, const DesignHooks& hooks) {
  // Lost links are mended on the store as the file holds it (CheckLinks
  // saves when it changed something).
  CommitChange(store, [](CVouPrn& s) {
    s.CheckLinks();
    return 0;
  });
  CLstVouFmt dlg(store, hooks);
  dlg.DoModal();
}

std::vector<std::pair<std::string, int>> OfferedBuiltIns(const CVouPrn& store, int32_t appliesType, int32_t applId) {
  int32_t type = applId;
  if (appliesType == 1) {
    const model::CusVouRec* def = model::CusVou().GetDef(applId);
    type = def ? def->vouType : -1;
  } else if (appliesType == 2) {
    type = kSalesType;
  }
  std::vector<std::pair<std::string, int>> out;
  for (int i = 0; i < store.BuiltInCount(); ++i)
    if (store.BuiltIn(i).applId == type) out.emplace_back(store.BuiltIn(i).name, i);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return plat::LessNoCase(a.first, b.first); });
  return out;
}

int NewFormat(CVouPrn& store, const DesignHooks& hooks) {
  (void)hooks;
  const int slot = store.FreeSlot();
  if (slot < 0) return 0;
  NewFmtChoice c;
  CNewVFmt dlg(store, slot, c, 1);
  if (dlg.DoModal() != ui::kIdOk) return 0;

  VPrnFmt made;
  if (c.deo || c.html) {
    made.format = c.deo ? kFmtDeo : kFmtHtml;
  } else {
    const auto offered = OfferedBuiltIns(store, c.appliesType, c.applId);
    core::ListboxServer list;
    list.Alloc(int(offered.size()) + 1);
    for (const auto& o : offered) list.Add(o.first, o.second);
    list.Sort();
    list.ShowAll();
    dialogs::CLstDlg pick(&list, "Select Voucher Format", {.mustChoose = true});
    if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) return 0;
    CVouPrn::CopyFormat(made, store.BuiltIn(pick.ResultId()), 0);
    // The built-in layouts are text printer layouts; a new format prints on
    // this computer's page printer (or to a PDF where there is none), where
    // the person sees the voucher. The text printer is chosen in Options.
    if (made.format == kFmtText || made.format == kFmtTextCompress) {
      made.format = kFmtGraphic;
      made.printer = print::DefaultPrinter().substr(0, VPrnFmt::kPrinterWidth - 1);
    }
  }
  made.name = c.name;
  made.inUse = 1;
  made.appliesType = c.appliesType;
  made.applId = c.applId;
  return CommitChange(store, [&](CVouPrn& s) {
    const int free = s.FreeSlot();
    if (free < 0) return 0;
    s.Slot(free) = made;
    KeepNameUnique(s, free);
    return 1;
  });
}

int EditProperties(CVouPrn& store, int slot) {
  if (!ValidSlot(store, slot)) return 0;
  const VPrnFmt& f = store.Slot(slot);
  NewFmtChoice c;
  c.name = f.name;
  c.appliesType = f.appliesType;
  c.applId = f.applId;
  c.html = f.format == kFmtHtml;
  c.deo = f.format == kFmtDeo;
  const std::string oldName = f.name;
  CNewVFmt dlg(store, slot, c, 0);
  if (dlg.DoModal() != ui::kIdOk) return 0;
  return CommitChange(store, [&](CVouPrn& s) {
    if (!StillThere(s, slot, oldName)) return 0;
    VPrnFmt& g = s.Slot(slot);
    g.name = c.name;
    g.appliesType = c.appliesType;
    g.applId = c.applId;
    KeepNameUnique(s, slot);
    return 1;
  });
}

int EditLayout(CVouPrn& store, int slot, const DesignHooks& hooks) {
  if (!ValidSlot(store, slot)) return 0;
  const std::string name = store.Slot(slot).name;
  VPrnFmt work;
  CVouPrn::CopyFormat(work, store.Slot(slot), 0);
  switch (work.format) {
    case kFmtHtml: {
      CVfHtml dlg(work, hooks);
      dlg.DoModal();
      break;
    }
    case kFmtDeo:
      if (!hooks.editDeo) return 0;
      hooks.editDeo(work);
      break;
    default: {
      CEdVFmt dlg(work, hooks);
      if (dlg.DoModal() != ui::kIdOk) return 0;
      break;
    }
  }
  return CommitFormat(store, slot, name, work);
}

int CopyToNew(CVouPrn& store, int slot) {
  if (!ValidSlot(store, slot) || store.FreeSlot() < 0) return 0;
  const std::string name = store.Slot(slot).name;
  return CommitChange(store, [&](CVouPrn& s) {
    if (!StillThere(s, slot, name)) return 0;
    const int free = s.FreeSlot();
    if (free < 0) return 0;
    CVouPrn::CopyFormat(s.Slot(free), s.Slot(slot), 0);
    s.MakeUniqueName(free);
    return 1;
  });
}

int DeleteFormat(CVouPrn& store, int slot) {
  if (!ValidSlot(store, slot)) return 0;
  const std::string name = store.Slot(slot).name;
  if (core::MsgBoxIdYesNo(kMsgAskDeleteFormat, "voucher printing format", name.c_str()) != 1) return 0;
  return CommitChange(store, [&](CVouPrn& s) {
    if (!StillThere(s, slot, name)) return 0;
    s.FreeFormat(slot);
    return 1;
  });
}

}  // namespace vouprint
