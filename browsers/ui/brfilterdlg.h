// CBrFilterDlg (Filters, 204) and CBrCondDlg (Filter Condition, 137): a
// browser's filter block and voucher selection edited on copies; OK writes
// them back (sets with conditions moved to the front).
#pragma once

#include <vector>

#include "browsers/brdef.h"
#include "dialogs/basedlg.h"

namespace browsers {

// Moves the sets that have conditions to the front in their order (a moved
// set's old place is emptied) and sets setCount to their number.
void CompactFilterSets(FilterBlock& block);

class CBrCondDlg : public dialogs::CBaseDlg {
 public:
  CBrCondDlg(FilterCond& cond, const std::vector<BrCol>& cols);

  // The operators offered for a column type (their places are `op`); empty
  // for types that cannot be filtered.
  static std::vector<const char*> Operators(int type);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int ColumnType() const;
  void BuildOps(bool keepOp);
  void EnableByOp();

  FilterCond& out_;
  FilterCond work_;
  const std::vector<BrCol>& cols_;
};

class CBrFilterDlg : public dialogs::CBaseDlg {
 public:
  CBrFilterDlg(FilterBlock& block, const std::vector<BrCol>& cols, uint32_t& vouSel, bool vouBrowser);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  void EnableButtons();
  void Pair(int box, int other);
  FilterSet& Cur() { return work_.sets[size_t(set_)]; }

  FilterBlock& out_;
  FilterBlock work_;
  const std::vector<BrCol>& cols_;
  uint32_t& vouSelOut_;
  bool vou_;
  int set_ = 0;
};

}  // namespace browsers
