// CPack: the packaging definitions of the open company. "pkggrp" holds one
// definition per record (index = record number); "pkgitem" holds the pack
// items, each definition owning a run of nPackItem records from its first
// item. Layouts: docs/stock-files.md.
//
// Invariants:
//  1. At most one definition per loose item.
//  2. Pack-item runs are appended and never compacted: a run that grows
//     moves to the end of "pkgitem"; one that shrinks or keeps its size is
//     rewritten in place; a run no longer used stays unreferenced.
//  3. Definitions change only inside a change section (id 5) that starts by
//     reading the table again, so a whole-table rewrite never writes back a
//     stale copy; the menu command adds exclusive use.
//  4. A use count is the number of posted packaging vouchers whose first
//     item line is the definition's loose item; posting and unposting write
//     it in the record (the in-memory copy sees it at the next Load).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "core/store/recfile.h"
#include "model/stock/stockrecs.h"
#include "core/host/seam.h"

namespace model {

class CPack {
 public:
  CPack();

  int Create();
  int Open();
  void Close();
  // Reads every definition into the in-memory copy. 1/0.
  int Load();

  static PkgDef InitDef() { return PkgDef(); }
  static PkgItem InitItem() { return PkgItem(); }

  int Add(const PkgDef& def, const std::vector<PkgItem>& items);
  int Modify(int index, const PkgDef& def, const std::vector<PkgItem>& items);
  // The definition's pack items read from "pkgitem". 1/0 (0 outside the table).
  int GetItems(int index, std::vector<PkgItem>& out);
  int GetItemCount(int index) const;
  const PkgDef* GetPkgGrp(int index) const;
  int Count() const { return int(defs_.size()); }
  int FindByLooseItem(int item) const;
  // The first definition with the item as loose item or pack item, -1 none.
  int FindItem(int item);
  int FindByName(const std::string& name) const;
  int CanDelete(int index) const;
  int Delete(int index);
  std::unique_ptr<core::ListboxServer> FillList() const;

  // Posting and unposting of a packaging voucher whose first item line is
  // `looseItem`; nothing for an item without a definition.
  void AddUse(int looseItem);
  void RemoveUse(int looseItem);
  // Rebuild: every use count 0. 1/0.
  int ResetUse();

  // Menu command "Packaging": the list dialog under exclusive use. 1 ran.
  int Edit();
  struct Dialogs {
    core::Seam<void()> listPackaging{"Pack().dialogs.listPackaging"};  // the Packaging list
  };
  Dialogs dialogs;

 private:
  int Change(const std::function<int()>& body);
  void MoveUse(int looseItem, int delta);

  core::CRecFile pkggrp_;
  core::CRecFile pkgitem_;
  std::vector<PkgDef> defs_;
};

// The packaging definitions of the open company.
CPack& Pack();

}  // namespace model
