// CLstVouFmt: Voucher Printing Format (template 263), the list of the
// company's voucher printing formats with what each applies to, and the
// buttons of the maintenance operations (each saves its own change).
#pragma once

#include <memory>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "vouprint/design/fmtmaint.h"

namespace vouprint {

class CLstVouFmt : public dialogs::CBaseDlg {
 public:
  CLstVouFmt(CVouPrn& store, const DesignHooks& hooks, ui::WindowHandle parent = nullptr);
  void Refresh();
  // The slot of the selected row, -1 when none.
  int SelectedSlot() const;

 protected:
  bool OnInitDialog() override;

 private:
  void OnEnter();
  // Runs an operation on the selected slot and refreshes the rows.
  void OnSelected(int (*op)(CVouPrn&, int));

  CVouPrn& store_;
  const DesignHooks& hooks_;
  std::unique_ptr<core::ListboxServer> list_;
  dialogs::CSearchView view_;
};

}  // namespace vouprint
