// "Paste Voucher" (CPasteVou): the copied vouchers, to delete, rename or
// pick one as the start of a new voucher; the paste loop of the command;
// and "Delete Vouchers" (CMrkDel), the choice between the selected voucher
// and all marked ones.
#pragma once

#include <cstdint>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

class CPasteVou : public dialogs::CBaseDlg {
 public:
  explicit CPasteVou(ui::WindowHandle parent = nullptr);
  // After IDOK: the chosen voucher id, -1 when no row was selected. Kept
  // between runs of the same object as the row selected at the start.
  int32_t ChosenId() const { return chosen_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Reload();

  int32_t chosen_ = -1;
  core::ListboxServer list_;
  dialogs::CSearchView view_;
};

// Returns 1254 ("Delete Selected Voucher"), 1668 (all marked) or IDCANCEL.
class CMrkDel : public dialogs::CBaseDlg {
 public:
  explicit CMrkDel(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

// Turns a voucher read whole from the store into a new voucher with the
// same content: no number, no stored positions (the texts stay and are
// stored anew), no links to other vouchers, bill adjustments, adjusted
// quantities or new batches, and none of the states a stored voucher
// gathers (reconciled, audited, canceled, all adjusted, counter sale).
void MakePasteCopy(model::CVoucher& v);

// Command 32863: the Paste Voucher dialog in a loop; each voucher picked
// opens as a new voucher of its type.
void RunPasteVoucher();

}  // namespace vouentry
