// CCAddr (template 289): the party information of a cash or cheque sale:
// up to twelve values kept as one text joined by tabs in the voucher's
// party-information slot; a mask picks the values asked.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"

namespace vouentry {

constexpr int kPartyInfoValues = 12;

// The 12 values of a party-information text (missing ones empty).
std::array<std::string, kPartyInfoValues> SplitPartyInfo(const std::string& text);
// The values joined by tabs, trailing empty values and their tabs dropped
// (all empty: the empty text, stored as none).
std::string JoinPartyInfo(const std::array<std::string, kPartyInfoValues>& values);

class CCAddr : public dialogs::CBaseDlg {
 public:
  // `mask`: bit i asks value i (-1 all); `text` is replaced on OK only.
  CCAddr(int32_t mask, std::string& text, int readOnly, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  uint32_t m_mask;
  std::string& m_text;
  int m_readOnly;
  std::array<std::string, kPartyInfoValues> m_values;
  std::array<int, kPartyInfoValues> m_shownField{};  // value shown by each pair, -1 none
  std::array<dialogs::CAutoCombo, kPartyInfoValues> m_combos;
};

}  // namespace vouentry
