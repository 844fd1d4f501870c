// CEdVouSund (template 220, "Edit Sundry Entries"): the predefined entries
// of a custom voucher type, twelve a page, recomputed by SundCalc whenever
// something changes. It works on its own copy of the entries; OK writes
// the working accounts and amounts back into the caller's entries (never
// into the definitions the company holds: callers pass their own copy).
#pragma once

#include <array>

#include "model/accounts/masterpick.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "model/accounts/masterpick.h"
#include "model/custom/cusrec.h"
#include "model/vouchers/buffer/voucher.h"
#include "vouentry/sundcalc.h"

namespace vouentry {

// How CEdVouSund starts: in journal mode (the first balancing entry
// balances the voucher; the first two rows list the accounts of the
// voucher's type), and whether the entries from `prefilled` on start from
// their default accounts and amounts.
struct SundAsk {
  int prefilled = 0;
  bool journal = false;
  bool takeDefaults = false;
};

class CEdVouSund : public dialogs::CBaseDlg {
 public:
  static constexpr int kRows = 12;
  CEdVouSund(model::CusVouEntry* entries, int count, const model::CVoucher& v, SundAsk ask,
             ui::WindowHandle parent = nullptr);

  const model::CusVouEntry& Working(int m) const { return work_[size_t(m)]; }
  int FirstShown() const { return first_; }
  // The accounts the person chose in the rows, for the voucher's picks.
  const model::Choices& Chosen() const { return chosen_; }
  static int MulId(int r) { return 1031 + r; }
  static int AmtId(int r);
  static int SignTextId(int r);
  static int SignListId(int r) { return 1827 + r; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowRows();
  void ShowValues();
  void ReadRows();
  void Turn(int delta);
  void Recalc(int start);
  void ShrinkToRows(int rows);

  model::CusVouEntry* src_;
  int count_;
  const model::CVoucher& v_;
  int prefilled_;
  bool journal_, takeDefaults_;
  std::array<model::CusVouEntry, model::kCusVouMaxEntries> work_{};
  SundCalc calc_;
  int first_ = 0;
  bool showing_ = false;
  std::array<dialogs::CListCombo, kRows> accs_;
  model::Choices chosen_;
  std::array<dialogs::CAmtEdit, kRows> muls_;
  std::array<dialogs::CAmtEdit, kRows> amts_;
};

}  // namespace vouentry
