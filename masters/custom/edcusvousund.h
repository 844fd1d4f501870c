// CEdCusVouSund (template 218): one entry of a custom voucher type: its
// prompt, default account, how its amount is found and its sign. Works on a
// copy, written back on OK.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "model/custom/cusrec.h"

namespace masters {

// Which parts of an entry CEdCusVouSund edits: the first line's (the
// restriction of a definition) and the amount's; and the entry's index
// among its type's entries, for a formula names only those before it.
struct SundParts {
  bool firstLine = false;
  bool amountPart = false;
  int place = 0;
};

class CEdCusVouSund : public dialogs::CBaseDlg {
 public:
  // What the caller shows of an entry.
  enum Mode { kSundry = 0, kJournal = 1, kRestrict = 2 };
  CEdCusVouSund(model::CusVouEntry& entry, const std::string& caption, int vouType, SundParts parts, int mode,
                int32_t useCount, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SyncAccount();
  void SyncAmount();
  void PickGroups();
  void SetSign(int id);  // 0 clears all three
  int Sign() const;      // the checked sign button, 0 none
  // False, told with the field focused, when the amount part typed breaks a rule.
  bool AmountKeepsRules(const model::CusVouEntry& e);

  model::CusVouEntry m_copy;
  model::CusVouEntry& m_entry;
  std::string m_caption;
  int m_type;
  bool m_first, m_amount;
  int m_place;
  int m_mode;
  int32_t m_uses;
  dialogs::CListCombo m_acc;
  dialogs::CAmtEdit m_amt, m_mul, m_round;
};

// The multi-select "Select Group" over the groups a voucher type allows on
// a side (first lines or further lines), `set` ticked; OK stores the ticked
// groups, clearing the set first only when `clear`. 1 on OK.
int PickGroupSet(int vouType, int side, bool firstLine, model::GrpSet& set, bool clear);
// "Add" and "Less" of a sales/purchase type as signType values.
int AddSignOf(int vouType);
int LessSignOf(int vouType);
// The 23 captions of amtBasedOn and the 3 of roundType.
const char* const* CusVouBaseCaptions();
const char* const* CusVouRoundCaptions();

}  // namespace masters
