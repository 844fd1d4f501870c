// CProd: the production procedures of the open company, templates of item
// lines that production vouchers start from. "prodHdr" holds one procedure
// per record (index = record number); "prodItem" holds the lines, each
// procedure owning a run of itemCount records from its first item.
// Layouts: docs/stock-files.md.
//
// Invariants:
//  1. Line runs are appended and never compacted: a run that grows moves to
//     the end of "prodItem"; one that shrinks or keeps its size is
//     rewritten in place.
//  2. Procedures change only inside a change section (id 5) that starts by
//     reading the table again; the menu command adds exclusive use, so two
//     computers never overwrite each other's procedures.
//  3. A procedure has at most 500 lines. Nothing counts its uses.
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

class CProd {
 public:
  static constexpr int kMaxLines = 500;

  CProd();

  int Create();
  int Open();
  void Close();
  int Load();

  static void InitDef(ProdDef& def) { def = ProdDef(); }
  // `def.items` are the lines; itemCount follows them. 1/0 (0 above 500 lines).
  int Add(const ProdDef& def);
  int Modify(int index, const ProdDef& def);
  int Delete(int index);
  // The procedure with its lines. 1/0 (0 outside the table, `def` fresh).
  int Get(int index, ProdDef& def);
  const ProdDef* GetProc(int index) const;
  int Count() const { return int(defs_.size()); }
  // The first procedure with the item on one of its lines, -1 none.
  int FindItem(int item);
  int FindByName(const std::string& name) const;
  std::unique_ptr<core::ListboxServer> FillList() const;

  // Menu command "Production Procedures": the list dialog under exclusive
  // use. 1 ran, 0 refused.
  int Edit();
  struct Dialogs {
    core::Seam<void()> listProcedures{"Prod().dialogs.listProcedures"};  // the Production Procedures list
  };
  Dialogs dialogs;

 private:
  int Change(const std::function<int()>& body);
  int ReadLines(const ProdDef& def, std::vector<ProdItem>& out);

  core::CRecFile prodHdr_;
  core::CRecFile prodItem_;
  std::vector<ProdDef> defs_;  // records only; lines are read on demand
};

// The production procedures of the open company.
CProd& Prod();

}  // namespace model
