// CLstCusVou (template 215, "Custom Vouchers"): the custom voucher types in
// use; Add picks the base type and opens its family's definition dialog.
#pragma once

#include <functional>
#include <memory>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "model/custom/cusvou.h"

namespace masters {

class CLstCusVou : public dialogs::CBaseDlg {
 public:
  struct Hooks {
    // Clears every hot key bound to custom type `slot`.
    std::function<void(int slot)> removeHotKeys;
    // Whether a voucher printing format belongs to custom type `slot`
    // (unset: none does).
    std::function<bool(int slot)> hasPrintFormat;
  };
  CLstCusVou(model::CCusVou& types, Hooks hooks, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void Refill(int slot);
  void Add();
  void Edit();
  void Delete();
  // The definition dialog of the record's family; true on OK.
  bool RunDefinition(model::CusVouRec& rec, int slot, bool isNew);

  model::CCusVou& m_types;
  Hooks m_hooks;
  std::unique_ptr<core::ListboxServer> m_names;
  dialogs::CSearchView m_view;
};

}  // namespace masters
