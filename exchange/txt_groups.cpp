// Group blocks of text command files: account groups with their default
// cost-centre split, item groups and cost-centre groups, parents before
// children.
#include "core/company/global.h"
#include "core/host/host.h"
#include "exchange/txtblocks.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"

namespace exchange {

using model::CGrpList;
using model::GrpList;

namespace {

constexpr size_t kGrpNameMax = model::kGrpNameWidth - 1;

// Adds a group of that name under its parent, or updates an existing one
// when overwriting.
void StoreGroup(CTxtCmd& r, model::GrpDef& def) {
  CGrpList& g = GrpList();
  if (!g.IsInUse(def.parent)) r.Fail("Parent group of '" + def.name + "' not found");
  const int found = g.FindByName(def.name, g.GetKind(def.parent));
  if (found >= 0) {
    const core::CGlobal& o = core::Global();
    if (o.importKeepExisting || !o.importOverwrite || CGrpList::IsPredefined(found)) return;
    model::GrpDef old;
    g.GetGrpDef(found, old);
    old.parent = def.parent;
    old.split = def.split;
    // A refusal for the lock is the import's failure, told with its line.
    model::MasterRefusal why;
    if (g.ModifyGrp(found, old, &why) < 0)
      r.Fail("Group '" + def.name + "' could not be changed" + (why.msg ? ": " + why.Text() : std::string()));
    return;
  }
  if (g.AddGrp(def, 0) < 0) r.Fail("Group '" + def.name + "' could not be added");
}

void ImportGroupBlock(CTxtCmd& r, int32_t beg, int32_t end, int32_t parentKey, int32_t defaultParent) {
  core::GetHost().ProgressPush("Importing group data ...");
  model::GrpDef def;
  CGrpList::InitGrpDef(def);
  def.parent = defaultParent;
  bool ended = false;
  for (;;) {
    const int32_t k = TxtCmdRead(r, beg, end, {{tk::Name, def.name, kGrpNameMax}, {parentKey, def.parent}});
    if (k == 0) break;
    if (k == tk::DefCssBeg) ImportDefCss(r, def.split);
    if (k == end) {
      ended = true;
      break;
    }
  }
  core::GetHost().ProgressPop();
  if (ended) StoreGroup(r, def);
}


void ExportGroup(CTxtCmd& w, FILE* f, int grp) {
  CGrpList& g = GrpList();
  const int kind = g.GetKind(grp);
  if (kind == 1) {
    w.PutBeg(f, tk::ItemGrpBeg);
    w.PutStr(f, tk::Name, g.GetName(grp));
    w.PutGrp(f, tk::ParentItemGrp, g.GetParent(grp));
    w.PutEnd(f, tk::ItemGrpEnd);
  } else if (kind == 2) {
    w.PutBeg(f, tk::CostGrpBeg);
    w.PutStr(f, tk::Name, g.GetName(grp));
    w.PutGrp(f, tk::ParentCostGrp, g.GetParent(grp));
    w.PutEnd(f, tk::CostGrpEnd);
  } else {
    // The group's own split: one taken from the parent (type 0) stays so.
    model::GrpDef def;
    g.GetGrpDef(grp, def);
    w.PutBeg(f, tk::GrpBeg);
    w.PutStr(f, tk::Name, g.GetName(grp));
    w.PutGrp(f, tk::ParentGrp, g.GetParent(grp));
    ExportDefCss(w, f, SplitToWrite(def.split));
    w.PutEnd(f, tk::GrpEnd);
  }
}

// The group and its user subgroups, depth first in sibling order.
void ExportTree(CTxtCmd& w, FILE* f, int grp, int depth) {
  if (depth > model::kGrpSlots) return;
  ExportGroup(w, f, grp);
  for (int c = GrpList().Slot(grp).firstChild, n = 0; c >= 0 && n < model::kGrpSlots; c = GrpList().Slot(c).nextGroup, ++n)
    if (!CGrpList::IsPredefined(c) && GrpList().IsInUse(c)) ExportTree(w, f, c, depth + 1);
}

}  // namespace

// The split a group is written with: type 0 carries no entries, and one
// naming a cost centre that is gone is written as "ask" with none.
model::CcSplit SplitToWrite(const model::CcSplit& s) {
  model::CcSplit out = s;
  if (out.dcssType == 0) out.count = 0;
  for (int i = 0; i < out.count && i < model::CcSplit::kMaxEntries; ++i) {
    const int cc = out.entries[size_t(i)].costCenter;
    if (!model::AccList().IsLive(cc) || model::AccList().GetKind(cc) != 2) {
      out = model::CcSplit();
      out.dcssType = 1;
      break;
    }
  }
  return out;
}

void ImportTxtGroup(CTxtCmd& r) { ImportGroupBlock(r, tk::GrpBeg, tk::GrpEnd, tk::ParentGrp, model::kGrpLedger); }
void ImportTxtItemGrp(CTxtCmd& r) {
  ImportGroupBlock(r, tk::ItemGrpBeg, tk::ItemGrpEnd, tk::ParentItemGrp, model::kGrpItems);
}
void ImportTxtCcGrp(CTxtCmd& r) {
  ImportGroupBlock(r, tk::CostGrpBeg, tk::CostGrpEnd, tk::ParentCostGrp, model::kGrpCostCenter);
}

void ExportTxtAll(CTxtCmd& w, FILE* f) {
  CGrpList& g = GrpList();
  for (int i = model::kFirstUserGrp; i < model::kGrpSlots; ++i)
    if (g.IsInUse(i) && CGrpList::IsPredefined(g.GetParent(i)) && g.GetKind(i) != 2) ExportTree(w, f, i, 0);
}

void ExportTxtCc(CTxtCmd& w, FILE* f) {
  CGrpList& g = GrpList();
  for (int c = g.Slot(model::kGrpCostCenter).firstChild, n = 0; c >= 0 && n < model::kGrpSlots;
       c = g.Slot(c).nextGroup, ++n)
    if (!CGrpList::IsPredefined(c) && g.IsInUse(c)) ExportTree(w, f, c, 0);
}

}  // namespace exchange
