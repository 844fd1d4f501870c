// CNewVFmt: Create New Voucher Format (template 268), also "Voucher Format
// Applies To" for an existing format: the name, what the format applies to
// and, for a new one, whether it is an HTML or a Devanagari bill format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"
#include "vouprint/vouprn.h"

namespace vouprint {

struct NewFmtChoice {
  std::string name;
  int32_t appliesType = 0, applId = 0;
  int html = 0, deo = 0;
};

class CNewVFmt : public dialogs::CBaseDlg {
 public:
  static constexpr size_t kNameMax = 50;

  // `mode` 1: a new format; 0: the format of `slot` (kind check boxes disabled).
  CNewVFmt(const CVouPrn& store, int slot, NewFmtChoice& choice, int mode, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void EnableCombos();
  int CheckedRadio() const;

  const CVouPrn& store_;
  int slot_;
  NewFmtChoice& choice_;
  int mode_;
  std::unique_ptr<core::ListboxServer> counters_, customs_;
  dialogs::CListCombo typeCombo_, customCombo_, counterCombo_;
};

}  // namespace vouprint
