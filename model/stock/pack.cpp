// CPack: adding, changing and deleting packaging definitions, their pack
// item runs and the use counts that posting keeps.
#include "model/stock/pack.h"

#include <vector>

#include "core/store/sync.h"
#include "model/books_env.h"
#include "model/stock/runtable.h"
#include "model/text.h"

namespace model {

// Keeps the packaging definitions in memory as a copy of "pkggrp" and reads their pack items from
// "pkgitem" on demand. Lookups answer from the copy, while Add, Modify and Delete run their checks
// and writes inside Change, which supplies the reload. Use counts bypass the copy: posting alters
// the record in the file. An index is a position in the table, so it holds only until a definition
// before it is deleted.
CPack& Pack() {
  static CPack pack;
  return pack;
}

CPack::CPack() : pkggrp_("pkggrp", int32_t(kPkgDefSize)), pkgitem_("pkgitem", int32_t(kPkgItemSize)) {}

int CPack::Create() { return CreateRunTables(pkggrp_, pkgitem_, defs_); }

int CPack::Open() { return OpenRunTable<kPkgDefSize>(pkggrp_, defs_); }

void CPack::Close() { CloseRunTables(pkggrp_, pkgitem_, defs_); }

int CPack::Load() { return GetAllRecords<kPkgDefSize>(pkggrp_, defs_); }

// Bodies check their index and look for duplicates inside the call, not before it, because the
// reload can replace defs_ and move what an index points to.
int CPack::Change(const std::function<int()>& body) {
  return ChangeRunTable([this] { return Load(); }, body);
}

int CPack::Add(const PkgDef& defIn, const std::vector<PkgItem>& items) {
  return Change([&] {
    if (FindByLooseItem(defIn.looseItem) >= 0) return 0;
    PkgDef def = defIn;
    def.nPackItem = int32_t(items.size());
    def.firstItem = RunStart(pkgitem_, -1, 0, def.nPackItem);
    // Items go in before the definition that refers to them, so a failure here leaves at most
    // unreferenced records, not a definition without its items.
    if (def.firstItem < 0 || !WriteRun<kPkgItemSize>(pkgitem_, def.firstItem, items)) return 0;
    // The size of the copy is the number of the next record, which makes this an append.
    return core::PutRecord<kPkgDefSize>(pkggrp_, int32_t(defs_.size()), def);
  });
}

int CPack::Modify(int index, const PkgDef& defIn, const std::vector<PkgItem>& items) {
  return Change([&] {
    if (index < 0 || index >= Count()) return 0;
    const PkgDef& stored = defs_[size_t(index)];
    // Another definition of the same loose item would break invariant 1.
    const int other = FindByLooseItem(defIn.looseItem);
    if (other >= 0 && other != index) return 0;
    PkgDef def = defIn;
    // The length comes from the items passed in, whatever count defIn carries. A stored run of 3
    // changed to 2 keeps its start; changed to 4 it needs a new one.
    def.nPackItem = int32_t(items.size());
    // The use count is posting's, not the editor's.
    def.useCount = stored.useCount;
    // A run that grows, or one that does not lie inside the file, goes to the end.
    def.firstItem = RunStart(pkgitem_, stored.firstItem, stored.nPackItem, def.nPackItem);
    if (def.firstItem < 0 || !WriteRun<kPkgItemSize>(pkgitem_, def.firstItem, items)) return 0;
    return core::PutRecord<kPkgDefSize>(pkggrp_, index, def);
  });
}

int CPack::GetItems(int index, std::vector<PkgItem>& out) {
  out.clear();
  if (index < 0 || index >= Count()) return 0;
  const PkgDef& def = defs_[size_t(index)];
  return ReadRun<kPkgItemSize>(pkgitem_, def.firstItem, def.nPackItem, out);
}

int CPack::GetItemCount(int index) const {
  return index >= 0 && index < Count() ? defs_[size_t(index)].nPackItem : 0;
}

const PkgDef* CPack::GetPkgGrp(int index) const {
  // The pointer leads into defs_, so a later Load or change can invalidate it; copy what must last
  // longer.
  return index >= 0 && index < Count() ? &defs_[size_t(index)] : nullptr;
}

int CPack::FindByLooseItem(int item) const {
  if (item < 0) return -1;
  for (int i = 0; i < Count(); ++i)
    if (defs_[size_t(i)].looseItem == item) return i;
  return -1;
}

// Definition order decides, not the kind of match: an item packed in definition 0 and loose in
// definition 2 gives 0. Pack items are read from the file for each definition passed, so this
// costs more than FindByLooseItem.
int CPack::FindItem(int item) {
  if (item < 0) return -1;
  for (int i = 0; i < Count(); ++i) {
    if (defs_[size_t(i)].looseItem == item) return i;
    std::vector<PkgItem> items;
    GetItems(i, items);
    for (const PkgItem& p : items)
      if (p.item == item) return i;
  }
  return -1;
}

int CPack::FindByName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (EqualNoCase(defs_[size_t(i)].name, name)) return i;
  return -1;
}

int CPack::CanDelete(int index) const {
  return index >= 0 && index < Count() && defs_[size_t(index)].useCount == 0 ? 1 : 0;
}

int CPack::Delete(int index) {
  return Change([&] {
    if (!CanDelete(index)) return 0;
    // Erasing from a separate vector leaves defs_ intact if the rewrite fails. Later definitions
    // move down one: deleting 1 of 4 turns 2 and 3 into 1 and 2.
    std::vector<PkgDef> rest = defs_;
    rest.erase(rest.begin() + index);
    return RewriteAllRecords<kPkgDefSize>(pkggrp_, rest);
  });
}

std::unique_ptr<core::ListboxServer> CPack::FillList() const {
  auto list = std::make_unique<core::ListboxServer>();
  list->Alloc(Count() > 0 ? Count() : 1);
  // The index travels with the name, so a row still leads to its definition after sorting.
  for (int i = 0; i < Count(); ++i) list->Add(defs_[size_t(i)].name, i);
  list->Sort();
  list->ShowAll();
  return list;
}

void CPack::MoveUse(int looseItem, int delta) {
  if (looseItem < 0) return;
  // The record is found in the file itself: the copy may predate a change
  // made by another computer before this one took the company.
  const int32_t n = pkggrp_.IsOpen() ? pkggrp_.GetCount() : 0;
  for (int32_t i = 0; i < n; ++i) {
    PkgDef def;
    if (!core::GetRecord<kPkgDefSize>(pkggrp_, i, def) || def.looseItem != looseItem) continue;
    def.useCount += delta;
    core::PutRecord<kPkgDefSize>(pkggrp_, i, def);
    // Stopping at the first match is enough, as a loose item has at most one definition.
    return;
  }
}

void CPack::AddUse(int looseItem) { MoveUse(looseItem, 1); }
void CPack::RemoveUse(int looseItem) { MoveUse(looseItem, -1); }

int CPack::ResetUse() {
  const int32_t n = pkggrp_.IsOpen() ? pkggrp_.GetCount() : 0;
  for (int32_t i = 0; i < n; ++i) {
    PkgDef def;
    if (!core::GetRecord<kPkgDefSize>(pkggrp_, i, def)) return 0;
    def.useCount = 0;
    // A failure stops the loop with the earlier records already at zero and defs_ not reloaded.
    if (!core::PutRecord<kPkgDefSize>(pkggrp_, i, def)) return 0;
  }
  return Load();
}

int CPack::Edit() {
  if (!core::Sync().BeginExclusive()) return 0;
  // Read only once exclusive use is held, so the dialog starts from the table as other computers
  // left it.
  Load();
  if (dialogs.listPackaging) dialogs.listPackaging();
  core::Sync().EndExclusive();
  return 1;
}

}  // namespace model
