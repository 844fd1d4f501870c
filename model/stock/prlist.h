// CPrList: the ten price lists of the open company. "prNames" holds the ten
// list definitions (rewritten whole on every change); "prlist" holds, per
// list n, a block of 15,000 price records, one per account row: record
// n x 15,000 + row. Layouts: docs/stock-files.md.
//
// Invariants:
//  1. Slot 0, the default list, is in use while the company is open.
//  2. Every slot in use has its whole block in "prlist"; a slot taken again
//     starts with zero prices (ResetPrices), and so does a reused row.
//  3. Sale prices of a list with a basis bit are computed, never read;
//     purchase prices are always the stored ones.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/values/listbox.h"
#include "core/store/recfile.h"
#include "model/stock/stockrecs.h"
#include "core/host/seam.h"

namespace model {

// The side of an item's price.
enum PriceSide : int { kPurchasePrice = 0, kSalePrice = 1 };
inline PriceSide SideOf(int isSale) { return isSale ? kSalePrice : kPurchasePrice; }

// Which price SetPrice and GetPrice take: the item's price in a list (0 the
// default list), for a unit (0-3), on a side; every call names its side.
struct PriceOf {
  int list = 0;
  int item = -1;
  int unit = 0;
  PriceSide side;  // no default: a call that leaves it out is warned
};

class CPrList {
 public:
  static constexpr int kMaxLists = 10;
  static constexpr int kBlock = 15000;  // records per list: the account list's size
  static constexpr int kUnits = 4;

  CPrList();

  // Life cycle.
  int Create();
  // 1 when both files open and the default list is in use.
  int Open();
  // The two files of a company folder that is not open, read as Open and
  // the price reads read them: ten definitions, the default in use, names
  // ending in their field, flags and figures the lists know; no more price
  // records than ten lists hold, every price within the record limit.
  static core::FileFault CheckFolder(const std::string& folder);
  void Close();
  int LoadDefs();
  int SaveDefs();

  // Definitions.
  int CanAdd() const;
  int Add(const PrListDef& def);
  int Modify(int slot, const PrListDef& def);
  int Delete(int slot);
  void ResetPrices(int slot);
  int GetDef(int slot, PrListDef& out) const;
  int GetName(int slot, std::string& out) const;
  int Find(const std::string& name) const;
  bool InUse(int slot) const { return slot >= 0 && slot < kMaxLists && defs_[size_t(slot)].inUse != 0; }
  // Empties `combo` and adds (name, slot) of the lists in use in slot order.
  void FillCombo(std::vector<std::pair<std::string, int32_t>>& combo) const;
  // (name, slot) of the lists in use, sorted, all visible.
  void FillList(core::ListboxServer& list) const;

  // Prices. A list outside 0-9, an item outside the account list or a unit
  // outside 0-3 reads as zero prices and is never written.
  int GetRec(int list, int item, PrRec& out);
  int PutRec(int list, int item, const PrRec& rec);
  void SetPrice(const PriceOf& at, double value);
  double GetPrice(const PriceOf& at);
  double GetItemPrice(int party, int item, int unit, PriceSide side);
  void LearnPrice(int party, int item, int unit, PriceSide side, double value);
  int CanEditPrices(int list) const;
  // One unit's two prices of an item (the import's and the scripts' path):
  // the record is read first so that the other units keep their prices.
  // 0 for a list not in use, an item outside the account list or a unit
  // outside 0-3.
  int SetUnitPrices(int list, int item, int unit, double sale, double purc);
  // Zeroes the row's prices in every block present (a reused account row).
  void ClearItem(int item);

  // Menu command "Price Lists": the dialog under exclusive use. 1 ran.
  int EditPriceLists();
  struct Dialogs {
    core::Seam<void()> editPriceLists{"PrList().dialogs.editPriceLists"};  // the Price List dialog
  };
  Dialogs dialogs;

 private:
  int FirstFree() const;
  int SameName(const std::string& name, int except) const;
  int RecIndex(int list, int item, int unit) const;
  double Rounded(const PrListDef& def, double x) const;
  double ComputePrice(int list, int item, int unit, int isSale);
  int ListOfParty(int party) const;

  core::CRecFile prlist_;
  core::CRecFile prNames_;
  std::array<PrListDef, kMaxLists> defs_{};
};

// The price lists of the open company.
CPrList& PrList();

}  // namespace model
