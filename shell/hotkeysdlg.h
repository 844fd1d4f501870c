// CHotKeysDlg (template 276, "Configure Keyboard"): the 152 keys with their
// actions. Edit mode changes the live table (OK and Cancel both keep the
// changes; the caller saves). Pick mode chooses a bound key for a shortcut
// button.
#pragma once

#include <functional>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "platform/ui/menu.h"
#include "shell/hotkeys.h"

namespace shell {

class CHotKeysDlg : public dialogs::CBaseDlg {
 public:
  // `menu`: the live main menu for "&Menu Option".
  // How the dialog opens: to pick a key's slot (`pickMode`) rather than to
  // assign actions, and in pick mode whether the action buttons show.
  struct Ask {
    bool pickMode = false;
    bool showButtons = true;
  };
  CHotKeysDlg(CHotKeys& keys, const ui::MenuItem& menu, Ask ask, ui::WindowHandle parent = nullptr);
  // The slot chosen in pick mode (0 none).
  int ChosenSlot() const { return m_slot; }
  // The pickers of "Saved &Browser" and "Cus&tom Voucher" (the company's
  // saved browsers and custom voucher types); -1 none.
  std::function<int()> pickSavedBrowser;
  std::function<int()> pickCustomType;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int SelectedSlot() const;
  void OnSelChange();
  void Changed();

  CHotKeys& m_keys;
  const ui::MenuItem& m_menu;
  bool m_pick;
  bool m_showButtons;
  int m_slot = 0;
  dialogs::CSearchView m_view;
};

}  // namespace shell
