// CLstVou (template 183, "Vouchers"): the front door of voucher entry, one
// hint button per voucher type, and the Custom Vouchers loop (button 1699,
// command 32882) that keeps offering the custom types after each voucher.
#pragma once

#include <array>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"

namespace vouentry {

struct TypeButton {
  int id;
  int type;
  const char* hint;
};
// The 24 type buttons in type order.
const std::array<TypeButton, 24>& TypeButtons();

class CLstVou : public dialogs::CBaseDlg {
 public:
  explicit CLstVou(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void OnTypeButton(const TypeButton& b);
  // Without inventory: its buttons and their groups hidden, the rest closed up.
  void HideInventoryRows();

  std::array<dialogs::CHintButton, 25> hints_;
};

// The Post Items choice a new voucher of `type` starts with (the choice
// of the last one saved for Sales, Purchase and the returns; 1 for others).
int PostItemsChoice(int type);
// "Custom Vouchers": the custom-type chooser over every type, then a
// voucher of the chosen type, again until the chooser is cancelled.
void RunCustomVouchers();
// Command 32776: the Vouchers dialog.
void RunVouchersDialog();

}  // namespace vouentry
